// Threads that run the requests of logged-in sessions: started when work comes and none is
// free, never more than the bound, and ended after a while without work.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kesto::server::net {

class WorkerPool {
 public:
  using Job = std::function<void()>;

  // `onQuiet` runs on the last worker before it ends for lack of work.
  WorkerPool(std::size_t maxThreads, std::chrono::milliseconds idleEnd, std::function<void()> onQuiet = {});
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a job; false once the pool has stopped.
  bool submit(Job job);
  // Runs what is queued, then joins every worker.
  void stop();

 private:
  void work();
  void joinEndedLocked(std::vector<std::thread>& out);

  const std::size_t maxThreads_;
  const std::chrono::milliseconds idleEnd_;
  std::function<void()> onQuiet_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  std::vector<std::thread::id> ended_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace kesto::server::net
