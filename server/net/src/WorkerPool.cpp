/*
 * Keeps two queues, requests and logins, served by threads started on demand in submit. A new
 * thread starts only when idle workers are fewer than the jobs that could run and the bound allows
 * it. A worker takes a request first and a login only while fewer than maxLogins_ logins run. A
 * worker idle for idleEnd_ records its id in ended_ and returns; a later submit joins it, and stop
 * joins the rest.
 */
#include "WorkerPool.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>

#include "net/Log.h"

namespace kesto::server::net {

WorkerPool::WorkerPool(std::size_t maxThreads, std::size_t maxLogins, std::chrono::milliseconds idleEnd,
                       std::function<void()> onQuiet)
    : maxThreads_(std::max<std::size_t>(maxThreads, 1)),
      maxLogins_(std::max<std::size_t>(maxLogins, 1)),
      idleEnd_(idleEnd),
      onQuiet_(std::move(onQuiet)) {}

std::size_t WorkerPool::runnableLocked() const {
  // Example: with maxLogins_ 64, 60 logins running, 10 logins queued and 3 requests, the result is
  // 3 + min(10, 4) = 7.
  const std::size_t loginSlots = maxLogins_ > runningLogins_ ? maxLogins_ - runningLogins_ : 0;
  return jobs_.size() + std::min(logins_.size(), loginSlots);
}

WorkerPool::~WorkerPool() { stop(); }

void WorkerPool::joinEndedLocked(std::vector<std::thread>& out) {
  for (const auto id : ended_) {
    const auto it = std::find_if(threads_.begin(), threads_.end(),
                                 [&](const std::thread& t) { return t.get_id() == id; });
    if (it != threads_.end()) {
      out.push_back(std::move(*it));
      threads_.erase(it);
    }
  }
  ended_.clear();
}

bool WorkerPool::submit(Job job, Kind kind) {
  std::vector<std::thread> ended;
  bool taken = true;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    auto& queue = kind == Kind::Login ? logins_ : jobs_;
    queue.push_back(std::move(job));
    // The threads of ended workers are taken out here and joined only after the lock is released,
    // since the last of them may still be running onQuiet_.
    joinEndedLocked(ended);
    bool started = false;
    if (idle_ < runnableLocked() && threads_.size() < maxThreads_) {
      try {
        threads_.emplace_back([this] { work(); });
        started = true;
      } catch (const std::system_error& e) {
        // Out of threads: a worker that runs takes the job when it is done.
        logLine(std::string("no new worker: ") + e.what());
        // With no worker at all, nothing would ever take the job, so it is withdrawn and the
        // caller gets false.
        if (threads_.empty()) {
          queue.pop_back();
          taken = false;
        }
      }
    }
    if (!started) wake_.notify_one();
  }
  for (auto& t : ended) t.join();
  return taken;
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool request = !jobs_.empty();
    if (request || (!logins_.empty() && runningLogins_ < maxLogins_)) {
      auto& queue = request ? jobs_ : logins_;
      Job job = std::move(queue.front());
      queue.pop_front();
      if (!request) ++runningLogins_;
      lock.unlock();
      try {
        job();
      } catch (const std::exception& e) {
        logLine(std::string("a request ended by error: ") + e.what());
      } catch (...) {
        logLine("a request ended by an unknown error");
      }
      // The job's captured state is released before the lock is taken again and before the next
      // job starts.
      job = nullptr;  // what the job held goes before the next one
      lock.lock();
      if (!request) --runningLogins_;
      continue;
    }
    // Logins still queued are taken by the workers that run logins now.
    if (stopping_) return;
    ++idle_;
    const bool woken = wake_.wait_for(lock, idleEnd_, [this] { return runnableLocked() > 0 || stopping_; });
    --idle_;
    if (!woken) {
      // Counts only the workers not already ended, so onQuiet_ runs on the final one.
      const bool last = threads_.size() - ended_.size() == 1;
      ended_.push_back(std::this_thread::get_id());
      if (last && onQuiet_) {
        lock.unlock();
        onQuiet_();
      }
      return;
    }
  }
}

void WorkerPool::stop() {
  std::vector<std::thread> all;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    all.swap(threads_);
    // Ended threads are among those swapped out, so they are joined below with the rest.
    ended_.clear();
  }
  wake_.notify_all();
  for (auto& t : all)
    if (t.joinable()) t.join();
}

}  // namespace kesto::server::net
