#include "WorkerPool.h"

#include <algorithm>
#include <exception>
#include <iostream>

namespace kesto::server::net {

WorkerPool::WorkerPool(std::size_t maxThreads, std::chrono::milliseconds idleEnd,
                       std::function<void()> onQuiet)
    : maxThreads_(std::max<std::size_t>(maxThreads, 1)), idleEnd_(idleEnd), onQuiet_(std::move(onQuiet)) {}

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

bool WorkerPool::submit(Job job) {
  std::vector<std::thread> ended;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    joinEndedLocked(ended);
    if (idle_ < jobs_.size() && threads_.size() < maxThreads_)
      threads_.emplace_back([this] { work(); });
    else
      wake_.notify_one();
  }
  for (auto& t : ended) t.join();
  return true;
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (!jobs_.empty()) {
      Job job = std::move(jobs_.front());
      jobs_.pop_front();
      lock.unlock();
      try {
        job();
      } catch (const std::exception& e) {
        std::cerr << "kestoserver: a request ended by error: " << e.what() << '\n';
      } catch (...) {
        std::cerr << "kestoserver: a request ended by an unknown error\n";
      }
      job = nullptr;  // what the job held goes before the next one
      lock.lock();
      continue;
    }
    if (stopping_) return;
    ++idle_;
    const bool woken = wake_.wait_for(lock, idleEnd_, [this] { return !jobs_.empty() || stopping_; });
    --idle_;
    if (!woken) {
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
    ended_.clear();
  }
  wake_.notify_all();
  for (auto& t : all)
    if (t.joinable()) t.join();
}

}  // namespace kesto::server::net
