// Threads that run the sessions' requests and logins: started when work comes and none is
// free, never more than the bound, and ended after a while without work. A request starts
// at once while the bound allows; logins, which open a database and come in bursts, run at
// most so many at once and wait for each other, never for a request.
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

  enum class Kind { Request, Login };

  // `onQuiet` runs on the last worker before it ends for lack of work.
  WorkerPool(std::size_t maxThreads, std::size_t maxLogins, std::chrono::milliseconds idleEnd,
             std::function<void()> onQuiet = {});
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues a job; false once the pool has stopped.
  bool submit(Job job, Kind kind = Kind::Request);
  // Runs what is queued, then joins every worker.
  void stop();

 private:
  void work();
  void joinEndedLocked(std::vector<std::thread>& out);
  // Jobs a worker could take now.
  std::size_t runnableLocked() const;

  const std::size_t maxThreads_;
  const std::size_t maxLogins_;
  const std::chrono::milliseconds idleEnd_;
  std::function<void()> onQuiet_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::deque<Job> logins_;
  std::size_t runningLogins_ = 0;
  std::vector<std::thread> threads_;
  std::vector<std::thread::id> ended_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace kesto::server::net
