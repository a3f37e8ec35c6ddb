/* Loaded into a kestoserver (LD_PRELOAD): writes that reach past KESTO_FULL_DISK_BYTES bytes
   of a file whose path begins with KESTO_FULL_DISK_FOLDER fail with ENOSPC, as on a small disk that is
   full. Other files and sockets are written as always. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int refused(int fd, off_t at, size_t size) {
  const char* folder = getenv("KESTO_FULL_DISK_FOLDER");
  const char* bytes = getenv("KESTO_FULL_DISK_BYTES");
  if (!folder || !bytes || at < 0) return 0;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = '\0';
  const size_t length = strlen(folder);
  if (strncmp(path, folder, length) != 0) return 0;
  return at + (off_t)size > (off_t)strtoll(bytes, NULL, 10);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off_t at) {
  static ssize_t (*real)(int, const void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
  if (refused(fd, at, size)) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, data, size, at);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at) { return pwrite64(fd, data, size, at); }

ssize_t write(int fd, const void* data, size_t size) {
  static ssize_t (*real)(int, const void*, size_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (refused(fd, lseek(fd, 0, SEEK_CUR), size)) {
    errno = ENOSPC;
    return -1;
  }
  return real(fd, data, size);
}
