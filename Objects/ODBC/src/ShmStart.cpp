/*
 * Starts the server with a double fork. The middle process starts a new session, forks the server,
 * reports its pid over a close-on-exec pipe and exits. The caller reaps it at once, then reads the
 * pipe until exec closes it or an errno arrives. processEnded lets waiting code notice a server
 * that died, counting a zombie as ended, and StartupPoll paces the looks for the server's ready
 * event.
 */
#include "ShmStart.h"

#include "AnsiText.h"
#include "DriverModule.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kesto::odbc::shm {
namespace {

bool readAll(int fd, void* data, std::size_t length) {
  auto* p = static_cast<char*>(data);
  while (length) {
    const ssize_t n = ::read(fd, p, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

// Between fork and exec only async-signal-safe calls: everything else is prepared before.
[[noreturn]] void execServer(const ServerCommand& command, char* const* argv, int report) {
  // The child inherits the caller's signal mask and handlers; exec keeps the mask and ignored
  // signals, so both are reset.
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::signal(SIGTERM, SIG_DFL);
  ::signal(SIGINT, SIG_DFL);
  // O_NOFOLLOW refuses a symbolic link at that name; standard input and output then fall back to
  // /dev/null.
  int io = ::open(command.outputFile.c_str(), O_RDWR | O_CREAT | O_APPEND | O_NOFOLLOW, 0600);
  if (io < 0) io = ::open("/dev/null", O_RDWR);
  const int null = ::open("/dev/null", O_WRONLY);
  if (io >= 0) {
    ::dup2(io, 0);
    ::dup2(io, 1);
  }
  if (null >= 0) ::dup2(null, 2);
  ::execv(command.program.c_str(), argv);
  // execv returns only on failure: its errno goes down the pipe in place of the end of file.
  const int err = errno;
  [[maybe_unused]] const ssize_t n = ::write(report, &err, sizeof err);
  ::_exit(127);
}

}  // namespace

bool processEnded(pid_t pid) {
  // A failing kill other than ESRCH, such as EPERM, counts as alive.
  if (::kill(pid, 0) != 0) return errno == ESRCH;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The state letter follows the parenthesised command name.
  const auto close = text.rfind(')');
  // Example: "123 (kestoserver) Z ..." has 'Z' two characters after the last ')'; an unreadable
  // file gives empty text and false.
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

std::filesystem::path installationRoot() {
  if (const char* home = std::getenv("KESTO_ODBC_HOME"); home && *home) return home;
  return installRoot();
}

ServerCommand serverCommand(const std::filesystem::path& root, std::u16string_view nameSpace) {
  ServerCommand c;
  c.program = (root / "bin" / "kestoserver").string();
  std::string ns = utf8(nameSpace);
  if (ns.size() > 50) ns.resize(50);
  c.arguments = {c.program, "-s" + (root / "mgr").string(), "-U" + ns, "SharedMemory^%qserver"};
  c.outputFile = "KestoODBC_SM";
  return c;
}

Started startDetached(const ServerCommand& command) {
  std::vector<char*> argv;
  // argv is built before fork, since between fork and exec only async-signal-safe calls may run.
  for (const auto& a : command.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return {-1, errno};
  const pid_t child = ::fork();
  if (child < 0) {
    const int err = errno;
    ::close(report[0]);
    ::close(report[1]);
    return {-1, err};
  }
  if (child == 0) {
    ::close(report[0]);
    ::setsid();
    const pid_t server = ::fork();
    if (server == 0) execServer(command, argv.data(), report[1]);
    // The middle process only reports the pid (or -errno) and leaves.
    const pid_t told = server > 0 ? server : -errno;
    [[maybe_unused]] const ssize_t n = ::write(report[1], &told, sizeof told);
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  // Reaping the middle process leaves the server with another parent, so the caller never holds a
  // zombie of it.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
  Started result;
  pid_t told = 0;
  // First comes the pid, or a negative errno from the middle process's fork.
  if (!readAll(report[0], &told, sizeof told)) {
    result.error = EIO;
  } else if (told <= 0) {
    result.error = -told;
  } else {
    // End of the pipe without a word: exec closed it, the program runs.
    int execError = 0;
    // Blocks until the server's exec closes its end (false: it started) or writes an errno.
    if (readAll(report[0], &execError, sizeof execError))
      result.error = execError;
    else
      result.pid = told;
  }
  ::close(report[0]);
  return result;
}

StartupPoll::StartupPoll(Timeout timeout)
    : limited_(!timeout.unlimited),
      remaining_(static_cast<long>(std::min<std::uint64_t>(timeout.ms, LONG_MAX))) {}

std::optional<long> StartupPoll::next() {
  const long sleep = sleep_;
  if (!limited_) {
    if (sleep_ <= 999) sleep_ *= 2;
    return sleep;
  }
  // The sleeps use up the whole limit: the last one is cut to what is left.
  if (remaining_ <= 0) return std::nullopt;
  // Example with a 10 ms limit: sleeps of 1, 2 and 4, then 3 to use up the rest, then empty.
  const long cut = std::min(sleep, remaining_);
  remaining_ -= cut;
  if (sleep_ < remaining_ / 2) sleep_ *= 2;
  return cut;
}

}  // namespace kesto::odbc::shm
