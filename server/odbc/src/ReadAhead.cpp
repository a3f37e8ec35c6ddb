#include "ReadAhead.h"

#include <algorithm>
#include <chrono>

namespace kesto::server::odbc {
namespace {

// Reading threads of the whole process: beyond these, batches are read on the worker.
std::atomic<unsigned> g_readers{0};
unsigned maxReaders() { return std::max(2u, std::thread::hardware_concurrency()); }

thread_local const std::atomic<bool>* t_stop = nullptr;

}  // namespace

ReadAhead::~ReadAhead() {
  stop_ = true;
  pause();
}

std::optional<bool> ReadAhead::stopAsked() {
  if (!t_stop) return std::nullopt;
  return t_stop->load();
}

template <typename Done>
void ReadAhead::waitWatching(std::unique_lock<std::mutex>& lock, Done done) {
  // The client is looked at every few milliseconds, as while a statement runs on the worker.
  while (!ready_.wait_for(lock, std::chrono::milliseconds(5), done))
    if (!stop_ && clientStops_ && clientStops_(statement_)) stop_ = true;
}

void ReadAhead::fill(std::uint32_t statement, Queue& queue, Read read) {
  if (readsOn(queue)) return;
  pause();
  std::unique_lock lock(mutex_);
  if (queue.ended || queue.batches.size() >= kDepth) return;
  statement_ = statement;
  queue_ = &queue;
  read_ = std::move(read);
  stop_ = false;
  if (g_readers.fetch_add(1) < maxReaders()) {
    wanted_ = running_ = true;
    thread_ = std::thread([this] { run(); });
    return;
  }
  g_readers.fetch_sub(1);
  lock.unlock();
  Batch batch;
  const bool more = read_(batch);
  lock.lock();
  queue.ended = !more;
  queue.batches.push_back(std::move(batch));
}

void ReadAhead::run() {
  t_stop = &stop_;
  std::unique_lock lock(mutex_);
  // Room is looked at when the worker asks for more (readsOn), after the batch it took went out:
  // reading then does not compete with that batch's sending.
  const auto roomOrStop = [&] { return !wanted_ || queue_->batches.size() < kDepth; };
  while (wanted_ && !queue_->ended) {
    if (!roomOrStop()) {
      if (!room_.wait_for(lock, kRoomWait, roomOrStop)) break;
      continue;
    }
    lock.unlock();
    Batch batch;
    const bool more = read_(batch);
    lock.lock();
    queue_->ended = !more;
    queue_->batches.push_back(std::move(batch));
    ready_.notify_all();
  }
  running_ = false;
  t_stop = nullptr;
  g_readers.fetch_sub(1);
  ready_.notify_all();
}

bool ReadAhead::reads(const Queue& queue) {
  std::lock_guard lock(mutex_);
  return running_ && queue_ == &queue;
}

bool ReadAhead::readsOn(const Queue& queue) {
  std::lock_guard lock(mutex_);
  if (!running_ || queue_ != &queue) return false;
  wanted_ = true;
  room_.notify_one();
  return true;
}

std::optional<ReadAhead::Batch> ReadAhead::take(Queue& queue) {
  // Another cursor's reading stops first: one connection runs one statement at a time.
  if (!reads(queue)) pause();
  std::unique_lock lock(mutex_);
  if (queue_ == &queue) waitWatching(lock, [&] { return !queue.batches.empty() || !running_; });
  if (queue.batches.empty()) return std::nullopt;
  Batch batch = std::move(queue.batches.front());
  queue.batches.pop_front();
  return batch;
}

void ReadAhead::pause() {
  std::thread ended;
  {
    std::unique_lock lock(mutex_);
    // The batch being read is finished: the cursor stays where the queued batches end.
    wanted_ = false;
    room_.notify_one();
    waitWatching(lock, [&] { return !running_; });
    ended = std::move(thread_);
  }
  if (ended.joinable()) ended.join();
}

void ReadAhead::forget(Queue& queue) {
  pause();
  std::lock_guard lock(mutex_);
  queue.batches.clear();
  queue.ended = false;
}

}  // namespace kesto::server::odbc
