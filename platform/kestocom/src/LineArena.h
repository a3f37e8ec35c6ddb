// Memory for the lines of one scanner: pieces cut one after the other from blocks of an
// upstream resource, all given back at once. The newest pieces can give back their end, so
// that a line asks for the most it may need and keeps what it used.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace kesto::kestocom {

class LineArena {
 public:
  explicit LineArena(std::pmr::memory_resource* upstream = std::pmr::new_delete_resource(),
                     std::size_t firstBlock = 64 * 1024)
      : upstream_(upstream), firstBlock_(firstBlock), nextBlock_(firstBlock) {}
  LineArena(const LineArena&) = delete;
  LineArena& operator=(const LineArena&) = delete;
  ~LineArena() { release(); }

  // Room for `count` elements of T, left unset.
  template <class T>
  T* take(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= alignof(std::max_align_t));
    if (count > kMaxBytes / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = count * sizeof(T);
    std::byte* at = alignUp(cursor_, alignof(T));
    // Aligning may step past a block whose end is not aligned for T.
    if (!cursor_ || at > end_ || bytes > static_cast<std::size_t>(end_ - at))
      at = alignUp(newBlock(bytes + alignof(T)), alignof(T));
    cursor_ = at + bytes;
    return reinterpret_cast<T*>(at);
  }

  // Gives back what was taken from `from` on; `from` lies in what the newest block gave.
  void giveBack(const void* from) {
    const auto* at = static_cast<const std::byte*>(from);
    if (blocks_.empty() || at < blocks_.back().data || at > cursor_)
      throw std::logic_error("line memory given back out of order");
    cursor_ = const_cast<std::byte*>(at);
  }

  // Gives every block back to the upstream resource.
  void release() noexcept {
    for (const Block& block : blocks_) upstream_->deallocate(block.data, block.size);
    blocks_.clear();
    cursor_ = end_ = nullptr;
    nextBlock_ = firstBlock_;
  }

 private:
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 40;
  struct Block {
    std::byte* data;
    std::size_t size;
  };

  static std::byte* alignUp(std::byte* p, std::size_t alignment) {
    const auto address = reinterpret_cast<std::uintptr_t>(p);
    return p + ((alignment - address % alignment) % alignment);
  }

  // A block of at least `bytes`; each is larger than the one before, as a routine's lines
  // are many or few.
  [[gnu::noinline]] std::byte* newBlock(std::size_t bytes) {
    const std::size_t size = std::max(nextBlock_, bytes);
    blocks_.reserve(blocks_.size() + 1);
    auto* data = static_cast<std::byte*>(upstream_->allocate(size));
    blocks_.push_back({data, size});
    nextBlock_ = size * 2;
    cursor_ = data;
    end_ = data + size;
    return data;
  }

  std::pmr::memory_resource* upstream_;
  std::size_t firstBlock_;
  std::size_t nextBlock_;
  std::vector<Block> blocks_;
  std::byte* cursor_ = nullptr;  // the next free byte of the newest block
  std::byte* end_ = nullptr;
};

}  // namespace kesto::kestocom
