/*
 * Tells apart the two causes behind SQLite's SQLITE_FULL result. watchForFullDisk swaps the
 * default VFS's write, pwrite and pwrite64 system calls for wrappers that pass each call on and
 * record an ENOSPC failure in a per-thread flag. clearFullDisk resets that flag before a step, and
 * fullText afterwards picks the message: the full disk and its data folder, else the configured
 * size limit, else SQLite's own text.
 */
#include "FullDisk.h"

#include "model/Database.h"

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <sys/types.h>
#include <unistd.h>

namespace kesto::server::model {
namespace {

// A connection serves one thread at a time, and SQLite writes on the calling thread.
thread_local bool t_diskRefused = false;

using Write = ssize_t (*)(int, const void*, size_t);
using PositionedWrite = ssize_t (*)(int, const void*, size_t, off_t);

// The system calls SQLite used before wrapping. Each stays null when the VFS lacks that call, and
// then no wrapper is installed for it.
Write g_write = nullptr;
PositionedWrite g_pwrite = nullptr;
PositionedWrite g_pwrite64 = nullptr;

// errno is read right after the call, before anything else can change it. The result goes back
// unchanged, so SQLite sees the same failure.
ssize_t noted(ssize_t written) {
  if (written < 0 && errno == ENOSPC) t_diskRefused = true;
  return written;
}

ssize_t watchedWrite(int fd, const void* data, size_t size) { return noted(g_write(fd, data, size)); }
ssize_t watchedPwrite(int fd, const void* data, size_t size, off_t at) {
  return noted(g_pwrite(fd, data, size, at));
}
ssize_t watchedPwrite64(int fd, const void* data, size_t size, off_t at) {
  return noted(g_pwrite64(fd, data, size, at));
}

template <typename Function>
void wrap(sqlite3_vfs* vfs, const char* name, Function& original, Function watched) {
  original = reinterpret_cast<Function>(vfs->xGetSystemCall(vfs, name));
  if (original) vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(watched));
}

}  // namespace

void watchForFullDisk() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
    // xGetSystemCall and xSetSystemCall exist only from VFS version 3 on. Without them nothing is
    // watched, and fullText can only report the limit or SQLite's text.
    if (!vfs || vfs->iVersion < 3 || !vfs->xGetSystemCall || !vfs->xSetSystemCall) return;
    wrap(vfs, "write", g_write, &watchedWrite);
    wrap(vfs, "pwrite", g_pwrite, &watchedPwrite);
    wrap(vfs, "pwrite64", g_pwrite64, &watchedPwrite64);
  });
}

void clearFullDisk() { t_diskRefused = false; }

std::string fullText(sqlite3* db, const std::string& message) {
  if (t_diskRefused) {
    const char* file = sqlite3_db_filename(db, "main");
    const std::string folder = file && *file ? std::filesystem::path(file).parent_path().string() : "";
    return "The disk holding the data folder " + folder + " is full (" + message + ")";
  }
  // A limit of 1048576 bytes reads "1 MiB"; a limit of zero means none is set and falls through to
  // SQLite's message.
  if (const std::uint64_t limit = dataFileLimit())
    return "The data file has reached its size limit of " + std::to_string(limit / (1024 * 1024)) +
           " MiB, set by --max-data-mb (" + message + ")";
  return message;
}

}  // namespace kesto::server::model
