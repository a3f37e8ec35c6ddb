// The main of every test binary. Each test gets a fresh KESTO_ROOT of its own below the one
// ctest gives the binary: ctest runs shards of one binary side by side, and their tests must
// never share a registry, a log file or a data folder.
//
// A shard runs many tests in one process, so a test that hangs or crashes must still be named:
// KESTO_TEST_TIMEOUT (seconds) is the limit of each single test, and a fatal signal prints the
// name of the test that was running before the process ends.
#include <gtest/gtest.h>

#include <signal.h>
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

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  auto& listeners = ::testing::UnitTest::GetInstance()->listeners();
  if (const char* base = std::getenv("KESTO_ROOT"); base && *base)
    listeners.Append(new FreshRootPerTest(base));
  const char* limit = std::getenv("KESTO_TEST_TIMEOUT");
  listeners.Append(new TestWatch(std::chrono::seconds(limit ? std::atoi(limit) : 0)));
  return RUN_ALL_TESTS();
}
