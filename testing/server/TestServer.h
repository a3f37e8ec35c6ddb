// A real kestoserver the test started, on ephemeral loopback ports, as a user's server
// fails: it stops answering (SIGSTOP) and goes on (SIGCONT), or dies (SIGKILL) and is
// started again on the data it had, so that what it stored survives; its ports are new then.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kesto::testing {

class KestoServerProcess;

class TestServer {
 public:
  // Starts the server on the data folder (seeded by the caller, or empty for the demo data);
  // the folder is kept.
  explicit TestServer(std::filesystem::path dataFolder, std::vector<std::string> options = {});
  // A server left stopped is continued, then ended.
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  std::uint16_t objectPort() const;
  std::string log() const;
  bool stopped() const { return stopped_; }
  bool killed() const { return !process_; }

  // SIGSTOP; returns once the process is stopped. It keeps its connections and takes new
  // ones (its system does), but answers nothing.
  void stop();
  // SIGCONT.
  void resume();
  // SIGKILL: its connections are reset, its ports refuse.
  void kill();
  // A new process on the same data folder; a running one is killed first.
  void restart();

 private:
  std::filesystem::path folder_;
  std::vector<std::string> options_;
  std::unique_ptr<KestoServerProcess> process_;
  bool stopped_ = false;
};

}  // namespace kesto::testing
