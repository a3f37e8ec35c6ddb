// kestoserver as a child process on ephemeral loopback ports with its own data folder, for
// tests that must meet a fault where a client meets it.
#pragma once

#include "WaitUntil.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kesto::testing {

class KestoServerProcess {
 public:
  // Starts the server with the given extra options and waits for the line that names its
  // ports; throws when it does not come up. Without `dataFolder` it gets a fresh one of its
  // own, removed at the end. What it writes (standard output and error) goes to log().
  explicit KestoServerProcess(const std::vector<std::string>& options = {},
                              const std::filesystem::path& dataFolder = {});
  ~KestoServerProcess();
  KestoServerProcess(const KestoServerProcess&) = delete;
  KestoServerProcess& operator=(const KestoServerProcess&) = delete;

  std::uint16_t objectPort() const { return objectPort_; }
  std::uint16_t odbcPort() const { return odbcPort_; }
  // "cn_iptcp:127.0.0.1[port]:Ferrix"
  std::string connectText() const;
  const std::filesystem::path& dataFolder() const { return folder_; }
  int pid() const { return pid_; }
  // What the server wrote so far.
  std::string log() const;

  // SIGTERM and wait; the exit status (0 for a clean stop; 128 + signal when a signal ended
  // it), -1 when it did not end within `limitMs` (then it is killed), 0 when it was stopped
  // before. The destructor stops it so and shows the log when it did not stop cleanly.
  int terminate(int limitMs = 60000);
  // SIGKILL and reap: its ports stop answering at once.
  void kill();
  // SIGSTOP / SIGCONT: a server that no longer answers but keeps its connections.
  void pause();
  void resume();

  // The server's resident memory now, in KiB (VmRSS); -1 when it cannot be read.
  long residentKiB() const;
  // Processor time used so far (user + system), in clock ticks.
  long cpuTicks() const;
  // Page faults served without a read so far (memory touched for the first time, mostly).
  long minorFaults() const;
  // Its threads, and the files (sockets included) it holds open; -1 when it is not running.
  int threads() const;
  int openFiles() const;
  // How many of its threads are running or ready to run (a statement at work is one; a
  // server waiting for requests has none).
  int runnableThreads() const;

 private:
  std::filesystem::path folder_;
  bool ownFolder_ = false;
  int pid_ = -1;
  std::uint16_t objectPort_ = 0;
  std::uint16_t odbcPort_ = 0;
};

}  // namespace kesto::testing
