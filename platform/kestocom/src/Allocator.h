// The memory allocator the language service installs for parse nodes and line states:
// an arena of chunks with size-class free lists, released as a whole with the object. A
// colouring call makes one and drops it; its chunks go back to the retained memory, so
// that the next call's arena reuses them instead of faulting in fresh pages. A block too
// large for the free lists goes back to the heap when freed: an editor keeps one allocator
// for its life, and what it frees must not stay with it.
#pragma once

#include "RefCounted.h"

#include <kestocom/ComponentInterfaces.h>

#include <cstddef>
#include <vector>

namespace kesto::kestocom {

class ArenaAllocator final : public IAllocator, public RefCounted {
 public:
  ArenaAllocator() = default;
  ArenaAllocator(const ArenaAllocator&) = delete;
  ArenaAllocator& operator=(const ArenaAllocator&) = delete;
  ~ArenaAllocator() override;

  HRESULT QueryInterface(REFIID riid, void** object) override;
  ULONG AddRef() override { return addRef(); }
  ULONG Release() override { return release(); }

  HRESULT Init(std::uint32_t kind, std::uint32_t flags, std::uint32_t chunkSize) override;
  void* Allocate(std::size_t bytes) override;
  void Free(void* block) override;
  HRESULT Reserved4() override { return E_NOTIMPL; }
  HRESULT Statistics(std::uint32_t* inUse, std::uint32_t* peak, std::uint32_t* blocks,
                     std::uint32_t* chunks) override;

 private:
  static constexpr std::size_t kAlign = 16;
  static constexpr std::size_t kClasses = 64;  // free lists for blocks up to 1 KiB
  struct Header {
    std::size_t size;
    std::size_t large;  // 1: a block of its own, after a Large
  };
  // A large block's own links, so that those never freed go with the arena.
  struct Large {
    Large* previous;
    Large* next;
  };

  void* allocateLarge(std::size_t rounded);
  void freeLarge(Header* h);

  std::size_t chunkSize_ = 1 << 20;
  std::vector<void*> chunks_;  // blocks of the retained memory
  Large* large_ = nullptr;
  std::size_t largeCount_ = 0;
  std::byte* cursor_ = nullptr;
  std::size_t left_ = 0;
  void* freeLists_[kClasses] = {};
  std::size_t inUse_ = 0, peak_ = 0, blocks_ = 0;
};

}  // namespace kesto::kestocom
