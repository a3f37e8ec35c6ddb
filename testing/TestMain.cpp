// The main of every test binary. Each test gets a fresh KESTO_ROOT of its own below the
// folder ctest gives the binary (KESTO_TEST_ROOT, in the build tree): ctest runs shards of one
// binary side by side, and their tests must never share a registry, a log file or a data
// folder. A binary run alone makes a temporary folder for the process and removes it at the
// end; a KESTO_ROOT of the caller's is never used, as it is the user's own. Whatever else
// would write below the home folder (per-user settings and caches, the ODBC data sources,
// Python's byte code) is pointed below that folder too: no test touches the home folder.
//
// A shard runs many tests in one process, so a test that hangs or crashes must still be named:
// KESTO_TEST_TIMEOUT (seconds) is the limit of each single test, and a fatal signal prints the
// name of the test that was running before the process ends.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace {

class FreshRootPerTest : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshRootPerTest(std::filesystem::path base) : base_(std::move(base)) {}

  void OnTestStart(const ::testing::TestInfo& test) override {
    std::string name = std::string(test.test_suite_name()) + "." + test.name();
    for (char& c : name)
      if (c == '/') c = '_';  // parameterised tests have "/" in their names
    root_ = base_ / (name + "." + std::to_string(::getpid()));
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
    std::filesystem::create_directories(root_);
    ::setenv("KESTO_ROOT", root_.c_str(), 1);
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    ::setenv("KESTO_ROOT", base_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

 private:
  std::filesystem::path base_;
  std::filesystem::path root_;
};

// The running test's line for a signal handler, which may only write what is ready.
char crashLine[1024];
size_t crashLineLength = 0;

void nameCrashedTest(int signal) {
  if (crashLineLength > 0) [[maybe_unused]]
    auto written = ::write(STDERR_FILENO, crashLine, crashLineLength);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// What the watch thread waits on. Never freed: the thread waits on it until the process ends,
// also after the listeners are gone.
struct Watch {
  std::chrono::seconds limit;
  std::mutex mutex;
  std::condition_variable changed;
  std::string running;
  std::chrono::steady_clock::time_point deadline;
};
Watch* watch = nullptr;

void watchTests() {
  std::unique_lock lock(watch->mutex);
  for (;;) {
    if (watch->running.empty()) {
      watch->changed.wait(lock);
    } else if (watch->changed.wait_until(lock, watch->deadline) == std::cv_status::timeout &&
               !watch->running.empty() && std::chrono::steady_clock::now() >= watch->deadline) {
      std::fprintf(stderr, "[  TIMEOUT ] %s did not end within %lld s\n", watch->running.c_str(),
                   static_cast<long long>(watch->limit.count()));
      std::fflush(stderr);
      std::_Exit(124);
    }
  }
}

// Names the running test on a fatal signal, and ends a test that outlives its limit.
class TestWatch : public ::testing::EmptyTestEventListener {
 public:
  explicit TestWatch(std::chrono::seconds limit) {
    for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL}) {
      struct sigaction previous {};
      ::sigaction(s, nullptr, &previous);
      // The sanitizers report these themselves; the name is printed when they end the process.
      if (previous.sa_handler == SIG_DFL) ::signal(s, nameCrashedTest);
    }
    if (limit.count() > 0) {
      watch = new Watch{limit, {}, {}, {}, {}};
      std::thread(watchTests).detach();
    }
  }

  void OnTestStart(const ::testing::TestInfo& test) override {
    std::string name = std::string(test.test_suite_name()) + "." + test.name();
    std::snprintf(crashLine, sizeof crashLine, "[  CRASHED ] %s\n", name.c_str());
    crashLineLength = std::strlen(crashLine);
    if (!watch) return;
    std::lock_guard lock(watch->mutex);
    watch->running = name;
    watch->deadline = std::chrono::steady_clock::now() + watch->limit;
    watch->changed.notify_all();
  }

  void OnTestEnd(const ::testing::TestInfo&) override {
    crashLineLength = 0;
    if (!watch) return;
    std::lock_guard lock(watch->mutex);
    watch->running.clear();
    watch->changed.notify_all();
  }
};

// The binary's folder, which is also KESTO_ROOT between tests: ctest's KESTO_TEST_ROOT, else a
// temporary folder that `made` says to remove.
std::filesystem::path binaryRoot(bool& made) {
  std::string root;
  if (const char* given = std::getenv("KESTO_TEST_ROOT"); given && *given) {
    root = given;
  } else {
    root = (std::filesystem::temp_directory_path() / "kesto-test-XXXXXX").string();
    if (!::mkdtemp(root.data())) {
      std::perror("test main: no temporary folder");
      std::exit(2);
    }
    made = true;
  }
  ::setenv("KESTO_ROOT", root.c_str(), 1);
  return root;
}

// Points the home folder, and what would default to it, below the binary's root: the programs
// a test starts (isql, python, a window manager) keep their histories and caches there, not in
// the caller's home. The runtime folder only when there is none: a display server's sockets
// live there.
void keepOutOfHome(const std::filesystem::path& root) {
  const std::filesystem::path home = root / "home";
  std::filesystem::create_directories(home);
  ::setenv("HOME", home.c_str(), 1);
  const auto folder = [&](const char* variable, const char* name) {
    std::filesystem::create_directories(home / name);
    ::setenv(variable, (home / name).c_str(), 1);
  };
  folder("XDG_CONFIG_HOME", "config");
  folder("XDG_DATA_HOME", "data");
  folder("XDG_CACHE_HOME", "cache");
  folder("XDG_STATE_HOME", "state");
  folder("ODBCSYSINI", "odbc");
  ::setenv("ODBCINI", (home / "odbc" / "odbc.ini").c_str(), 1);
  folder("PYTHONPYCACHEPREFIX", "pycache");
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
    folder("XDG_RUNTIME_DIR", "runtime");
    ::chmod((home / "runtime").c_str(), 0700);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  bool made = false;
  const std::filesystem::path root = binaryRoot(made);
  keepOutOfHome(root);
  // A server's silence is told after a few seconds; in tests that wait is a guard, so that a
  // busy machine is never taken for a silent server. Tests of the wait set it themselves.
  ::setenv("KESTO_SERVER_ANSWER_WAIT_MS", "300000", 0);
  auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
  listeners.Append(new FreshRootPerTest(root));
  const char* limit = std::getenv("KESTO_TEST_TIMEOUT");
  listeners.Append(new TestWatch(std::chrono::seconds(limit ? std::atoi(limit) : 0)));
  const int result = RUN_ALL_TESTS();
  if (made) {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  return result;
}
