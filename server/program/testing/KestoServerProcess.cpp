/*
 * Runs kestoserver as a forked child and learns its two ports by polling the log file for the
 * start banner. The child's standard output and error are appended to that file in its data
 * folder. The constructor either returns with both ports known or throws, after killing the child.
 * terminate, kill and the destructor reap the child and set pid_ to -1, and later stop calls then
 * do nothing. While a test runs, the /proc readers parse the status and stat files of pid_ to
 * report memory, processor time, faults, threads and open files.
 */
#include "KestoServerProcess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace kesto::testing {

namespace {

constexpr const char* kLogName = "kestoserver.log";
constexpr const char* kBanner = "kestoserver: object protocol on ";

std::uint16_t portAfter(const std::string& line, const std::string& marker) {
  const auto at = line.find(marker);
  return at == std::string::npos ? 0
                                 : static_cast<std::uint16_t>(std::atoi(line.c_str() + at + marker.size()));
}

std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fields of /proc/PID[/task/TID]/stat after the command name (which may hold blanks):
// the first is the state (field 3).
std::vector<std::string> statFields(const std::string& file) {
  const std::string text = readFile(file);
  // The command name sits in parentheses and may itself hold ')' or blanks, so the last ')' ends
  // it. For "12 (a) b) S 1", the fields begin with "S".
  const auto close = text.rfind(')');
  std::vector<std::string> fields;
  if (close == std::string::npos) return fields;
  std::istringstream rest(text.substr(close + 1));
  for (std::string f; rest >> f;) fields.push_back(f);
  return fields;
}

// Entries of a folder of /proc, "." and ".." not counted; -1 when it cannot be read.
int entries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return -1;
  int n = 0;
  while (const dirent* e = ::readdir(dir))
    if (e->d_name[0] != '.') ++n;
  ::closedir(dir);
  return n;
}

}  // namespace

KestoServerProcess::KestoServerProcess(const std::vector<std::string>& options,
                                       const std::filesystem::path& dataFolder)
    : folder_(dataFolder), ownFolder_(dataFolder.empty()) {
  // The counter keeps folder names apart between servers of one test process, and the pid keeps
  // them apart between processes.
  static std::atomic<int> counter{0};
  // Port 0 on both lets the server take ephemeral ports, which is why the ports must be read back
  // from its banner.
  std::vector<std::string> args{"kestoserver", "--object-port", "0", "--odbc-port", "0"};
  if (ownFolder_) {
    folder_ = std::filesystem::temp_directory_path() /
              ("kestoserver-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Clears anything left behind by an earlier run with the same pid and counter, so the demo
    // data starts fresh.
    std::filesystem::remove_all(folder_);
    args.insert(args.end(), {"--demo-files", (folder_ / "demo").string()});
  }
  args.insert(args.end(), {"--data", folder_.string()});
  args.insert(args.end(), options.begin(), options.end());
  std::filesystem::create_directories(folder_);
  const std::filesystem::path logFile = folder_ / kLogName;
  // Creates or empties the log, so the banner search sees only this run. The open below has no
  // O_CREAT and needs the file to exist.
  std::ofstream(logFile, std::ios::trunc);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Its output goes to a file, never to a pipe: a server that writes to a pipe nobody reads
  // any more dies of SIGPIPE or blocks.
  const int logFd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (logFd < 0) throw std::runtime_error("cannot open " + logFile.string());
  pid_ = ::fork();
  if (pid_ < 0) {
    ::close(logFd);
    throw std::runtime_error("fork failed");
  }
  // In the child, both output streams go to the log, and O_CLOEXEC closes the extra descriptor at
  // exec. A failed execv exits with 127, which the parent sees as an early end.
  if (pid_ == 0) {
    ::dup2(logFd, STDOUT_FILENO);
    ::dup2(logFd, STDERR_FILENO);
    ::execv(KESTOSERVER_PATH, argv.data());
    ::_exit(127);
  }
  ::close(logFd);
  // Seeding the demo data takes a while on a busy machine.
  std::string banner;
  bool ended = false;
  waitUntil(
      [&] {
        const std::string text = log();
        const auto at = text.find(kBanner);
        // A banner only counts once its newline is there, so a half-written line is never parsed
        // for ports.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
          banner = text.substr(at, text.find('\n', at) - at);
          return true;
        }
        int status = 0;
        // A child that already ended is reaped here, so a failed start stops the wait at once
        // instead of after 120 s.
        ended = ::waitpid(pid_, &status, WNOHANG) == pid_;
        return ended;
      },
      std::chrono::seconds(120));
  // The child is reaped, and clearing pid_ keeps kill() from signalling a pid that may be reused.
  if (ended) pid_ = -1;
  // The object port is found only when the banner shows the bind address 127.0.0.1.
  objectPort_ = portAfter(banner, "127.0.0.1:");
  odbcPort_ = portAfter(banner, "ODBC on port ");
  if (objectPort_ == 0 || odbcPort_ == 0) {
    // The log is read before the folder is removed, so the exception carries the server's own
    // words.
    const std::string text = log();
    kill();
    if (ownFolder_) std::filesystem::remove_all(folder_);
    throw std::runtime_error("kestoserver did not start: " + text);
  }
}

KestoServerProcess::~KestoServerProcess() {
  // terminate also returns 0 when the server was already stopped. The log is shown only for a
  // nonzero exit, a signal or a timeout (-1).
  if (const int status = terminate(); status != 0)
    std::cerr << "kestoserver ended with status " << status << "; it wrote:\n" << log() << std::flush;
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  if (ownFolder_) std::filesystem::remove_all(folder_, ignored);
}

std::string KestoServerProcess::log() const { return readFile(folder_ / kLogName); }

std::string KestoServerProcess::connectText() const {
  return "cn_iptcp:127.0.0.1[" + std::to_string(objectPort_) + "]:Ferrix";
}

int KestoServerProcess::terminate(int limitMs) {
  if (pid_ <= 0) return 0;
  ::kill(pid_, SIGTERM);
  int status = 0;
  const bool ended = waitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; },
                               std::chrono::milliseconds(limitMs));
  if (!ended) {
    kill();
    return -1;
  }
  pid_ = -1;
  // An exit(2) gives 2, and an end by SIGKILL (9) gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void KestoServerProcess::kill() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
}

void KestoServerProcess::pause() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGSTOP);
  // The stop reaches the threads a moment later: wait until the process shows it.
  siginfo_t info{};
  ::waitid(P_PID, static_cast<id_t>(pid_), &info, WSTOPPED | WNOWAIT);
}

void KestoServerProcess::resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

long KestoServerProcess::residentKiB() const {
  // pid_ is not checked here: with pid_ at -1 the file cannot be opened and the result is -1. A
  // line "VmRSS:   1234 kB" gives 1234, because atol skips the blanks.
  std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return -1;
}

long KestoServerProcess::cpuTicks() const {
  const auto fields = statFields("/proc/" + std::to_string(pid_) + "/stat");
  // utime and stime are fields 14 and 15, i.e. 11 and 12 after the state.
  return fields.size() > 12 ? std::atol(fields[11].c_str()) + std::atol(fields[12].c_str()) : 0;
}

long KestoServerProcess::minorFaults() const {
  const auto fields = statFields("/proc/" + std::to_string(pid_) + "/stat");
  // minflt is field 10, i.e. 7 after the state.
  return fields.size() > 7 ? std::atol(fields[7].c_str()) : 0;
}

int KestoServerProcess::threads() const {
  return pid_ > 0 ? entries("/proc/" + std::to_string(pid_) + "/task") : -1;
}

int KestoServerProcess::openFiles() const {
  return pid_ > 0 ? entries("/proc/" + std::to_string(pid_) + "/fd") : -1;
}

int KestoServerProcess::runnableThreads() const {
  // Unlike threads(), an unreadable task folder gives 0, not -1. Only the state "R" is counted.
  const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
  DIR* dir = ::opendir(tasks.c_str());
  if (!dir) return 0;
  int running = 0;
  while (const dirent* e = ::readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const auto fields = statFields(tasks + "/" + e->d_name + "/stat");
    if (!fields.empty() && fields[0] == "R") ++running;
  }
  ::closedir(dir);
  return running;
}

}  // namespace kesto::testing
