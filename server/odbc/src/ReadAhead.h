// A cursor's next batches, read and encoded on a thread of their own. The worker that sends a
// batch wakes the client and then waits for the next request: the scheduler puts a woken
// client on the waker's processor, so rows read on the worker would share it with the client
// and take turns with it. Read on another thread, they are ready when the client asks.
#pragma once

#include "Replies.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace kesto::server::odbc {

class ReadAhead {
 public:
  // A batch's reply, or what stopped reading it.
  struct Batch {
    ReplyOut reply;
    std::optional<Failure> failure;
  };
  // The batches of one cursor read before they were asked for; only ReadAhead touches them.
  struct Queue {
    std::deque<Batch> batches;
    bool ended = false;  // the last batch is queued: nothing more is read
  };
  // Reads the next batch of the cursor into `batch`; false when none may follow it.
  using Read = std::function<bool(Batch& batch)>;
  // Whether the client of `statement` has gone or cancelled it (asked on the caller's thread).
  using ClientStops = std::function<bool(std::uint32_t statement)>;

  // Batches read ahead of the one the client has.
  static constexpr std::size_t kDepth = 2;
  // How long a thread with a full queue waits for room before it ends: a client that reads on
  // takes a batch well within it, so its cursor keeps one thread; one that stops frees it.
  static constexpr std::chrono::milliseconds kRoomWait{20};

  ReadAhead() = default;
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  void setClientStops(ClientStops stops) { clientStops_ = std::move(stops); }
  bool clientStops(std::uint32_t statement) const { return clientStops_ && clientStops_(statement); }
  // Whether a thread reads into `queue` now.
  bool reads(const Queue& queue);
  // The same, and that thread reads on as soon as the queue has room: called once the batch
  // taken from it went out, so that reading does not compete with its sending.
  bool readsOn(const Queue& queue);
  // Fills `queue` up to kDepth batches with `read`: on a thread while one is to be had (a
  // bounded number for the whole process), else one batch now.
  void fill(std::uint32_t statement, Queue& queue, Read read);
  // The front batch of `queue`, waiting for the thread that reads it; nullopt when none is
  // queued or coming.
  std::optional<Batch> take(Queue& queue);
  // Returns when no thread reads: then the session's database and cursors are the caller's.
  void pause();
  // Pauses and forgets what `queue` holds.
  void forget(Queue& queue);

  // On the thread that reads ahead: whether its reading is to stop (the SQLite statement is
  // interrupted); nullopt on any other thread.
  static std::optional<bool> stopAsked();

 private:
  void run();
  // Waits on `ready_` until `done`, telling the reading thread to stop when the client does.
  template <typename Done>
  void waitWatching(std::unique_lock<std::mutex>& lock, Done done);

  ClientStops clientStops_;
  std::mutex mutex_;
  std::condition_variable ready_;  // a batch is queued, or the thread ended
  std::condition_variable room_;   // a batch was taken, or reading is to stop
  std::thread thread_;
  // Guarded by mutex_: whether the thread is to read on, and whether it still does.
  bool wanted_ = false;
  bool running_ = false;
  std::atomic<bool> stop_{false};
  std::uint32_t statement_ = 0;
  Queue* queue_ = nullptr;
  Read read_;
};

}  // namespace kesto::server::odbc
