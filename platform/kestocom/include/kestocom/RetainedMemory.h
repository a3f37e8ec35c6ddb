// Memory for large per-call arrays that stays with the process when a call is done: the
// next call takes the same blocks again. An editor colours the same routine over and over;
// fresh blocks of that size would be mapped, faulted in and returned to the system on
// every call, which costs more than the colouring itself. Each library that includes this
// has its own instance.
//
// An editor host colours many files at once, so each thread keeps the blocks it gave back
// for itself and takes them again without a lock. Only what a thread cannot keep (its
// oldest blocks once its cache is full, all of them as the thread ends) goes to a list
// shared by all under a mutex, from which a thread whose own cache has no fitting block
// takes: blocks freed on one thread and taken on another (results freed by the host's own
// thread) still come back.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory_resource>
#include <mutex>
#include <new>
#include <vector>

namespace kesto::kestocom {

class RetainedMemory final : public std::pmr::memory_resource {
 public:
  // Blocks kept for reuse in the shared list, at most this many bytes in all.
  static constexpr std::size_t kKeepBytes = std::size_t{64} << 20;
  // Blocks each thread keeps for itself: a few calls' worth.
  static constexpr std::size_t kThreadKeepBytes = std::size_t{8} << 20;
  static constexpr std::size_t kThreadKeepBlocks = 16;

  // The one instance; never destroyed, so that a block given back during the process's
  // exit still finds it.
  static RetainedMemory& shared() {
    static auto* memory = new RetainedMemory;
    return *memory;
  }

  // A block that remembers its size, given back with `give` alone, on any thread.
  void* take(std::size_t bytes) {
    if (ThreadCache* cache = threadCache())
      if (void* block = cache->take(bytes)) return block;
    {
      std::lock_guard lock(mutex_);
      const std::size_t best = bestFit(kept_.data(), kept_.size(), bytes);
      if (best != kept_.size()) {
        void* block = kept_[best];
        kept_[best] = kept_.back();
        kept_.pop_back();
        keptBytes_ -= capacityOf(block);
        return block;
      }
    }
    if (bytes > static_cast<std::size_t>(-1) - kHeader) throw std::bad_alloc();
    void* block = static_cast<std::byte*>(::operator new(bytes + kHeader)) + kHeader;
    capacityOf(block) = bytes;
    return block;
  }

  void give(void* block) noexcept {
    if (!block) return;
    if (ThreadCache* cache = threadCache()) block = cache->give(block);
    if (block) giveShared(block);
  }

 private:
  // A block's capacity sits in front of it; the header keeps the block aligned like malloc's.
  static constexpr std::size_t kHeader = alignof(std::max_align_t);
  static std::size_t& capacityOf(void* block) {
    return *reinterpret_cast<std::size_t*>(static_cast<std::byte*>(block) - kHeader);
  }

  // The smallest of `count` blocks that is large enough, and not far too large; `count`
  // when none is.
  static std::size_t bestFit(void* const* blocks, std::size_t count, std::size_t bytes) {
    std::size_t best = count;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t capacity = capacityOf(blocks[i]);
      if (capacity >= bytes && capacity / 4 <= bytes &&
          (best == count || capacity < capacityOf(blocks[best])))
        best = i;
    }
    return best;
  }

  // One thread's kept blocks; at the thread's end they go to the shared list.
  class ThreadCache {
   public:
    explicit ThreadCache(bool& gone) : gone_(gone) {}
    ThreadCache(const ThreadCache&) = delete;
    ThreadCache& operator=(const ThreadCache&) = delete;
    ~ThreadCache() {
      gone_ = true;
      for (std::size_t i = 0; i < count_; ++i) shared().giveShared(blocks_[i]);
    }

    void* take(std::size_t bytes) {
      const std::size_t best = bestFit(blocks_, count_, bytes);
      if (best == count_) return nullptr;
      void* block = blocks_[best];
      removeAt(best);
      return block;
    }
    // Keeps `block`; answers the block that has to go elsewhere: none, `block` itself when
    // it is too large to keep, or the oldest kept one, which makes room for it.
    void* give(void* block) {
      const std::size_t capacity = capacityOf(block);
      if (capacity > kThreadKeepBytes) return block;
      void* out = nullptr;
      while (count_ == kThreadKeepBlocks || bytes_ + capacity > kThreadKeepBytes) {
        // The oldest is the one a call is least likely to ask for again.
        if (out) shared().giveShared(out);
        out = blocks_[0];
        removeAt(0);
      }
      blocks_[count_++] = block;
      bytes_ += capacity;
      return out;
    }

   private:
    // Keeps the others in the order they were given back.
    void removeAt(std::size_t i) {
      bytes_ -= capacityOf(blocks_[i]);
      std::copy(blocks_ + i + 1, blocks_ + count_, blocks_ + i);
      --count_;
    }

    bool& gone_;
    void* blocks_[kThreadKeepBlocks];
    std::size_t count_ = 0;
    std::size_t bytes_ = 0;
  };

  // This thread's cache; none once it has been destroyed at the thread's end.
  static ThreadCache* threadCache() noexcept {
    static thread_local bool gone = false;
    if (gone) return nullptr;
    static thread_local ThreadCache cache(gone);
    return &cache;
  }

  void giveShared(void* block) noexcept {
    {
      std::lock_guard lock(mutex_);
      const std::size_t capacity = capacityOf(block);
      if (keptBytes_ + capacity <= kKeepBytes) {
        try {
          kept_.push_back(block);
          keptBytes_ += capacity;
          return;
        } catch (const std::bad_alloc&) {
          // Not kept: freed below.
        }
      }
    }
    ::operator delete(static_cast<std::byte*>(block) - kHeader);
  }

  RetainedMemory() = default;
  void* do_allocate(std::size_t bytes, std::size_t alignment) override {
    if (alignment > kHeader) return ::operator new (bytes, std::align_val_t{alignment});
    return take(bytes);
  }
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override {
    if (alignment > kHeader) return ::operator delete (block, bytes, std::align_val_t{alignment});
    give(block);
  }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::mutex mutex_;
  std::vector<void*> kept_;  // blocks given back, each with its header
  std::size_t keptBytes_ = 0;
};

}  // namespace kesto::kestocom
