/*
 * Serves parse memory from an arena. Allocate rounds a request up to a multiple of 16 and takes it
 * from that size's free list, else cuts it from the current chunk taken from RetainedMemory, else
 * gives it its own heap allocation linked into a list. Free pushes small blocks onto their size's
 * list and unlinks and deletes large ones. The destructor hands every chunk back to RetainedMemory
 * and deletes the large blocks still linked.
 */
#include "Allocator.h"

#include <kestocom/RetainedMemory.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace kesto::kestocom {
namespace {

std::uint32_t clamp32(std::size_t v) {
  // Saturates rather than wraps, so a figure above 2^32 - 1 reports as that maximum.
  return static_cast<std::uint32_t>(std::min<std::size_t>(v, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

ArenaAllocator::~ArenaAllocator() {
  for (void* chunk : chunks_) RetainedMemory::shared().give(chunk);
  while (large_) freeLarge(reinterpret_cast<Header*>(large_ + 1));
}

void* ArenaAllocator::allocateLarge(std::size_t rounded) {
  // A failure answers nullptr, which Allocate passes on to its caller.
  auto* link = static_cast<Large*>(::operator new(sizeof(Large) + sizeof(Header) + rounded, std::nothrow));
  if (!link) return nullptr;
  link->previous = nullptr;
  link->next = large_;
  if (large_) large_->previous = link;
  large_ = link;
  ++largeCount_;
  auto* h = reinterpret_cast<Header*>(link + 1);
  h->large = 1;
  return h;
}

void ArenaAllocator::freeLarge(Header* h) {
  Large* link = reinterpret_cast<Large*>(h) - 1;
  if (link->previous)
    link->previous->next = link->next;
  else
    large_ = link->next;
  if (link->next) link->next->previous = link->previous;
  --largeCount_;
  ::operator delete(link);
}

HRESULT ArenaAllocator::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IUnknown::iid || riid == IAllocator::iid) {
    *object = static_cast<IAllocator*>(this);
    addRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT ArenaAllocator::Init(std::uint32_t, std::uint32_t, std::uint32_t chunkSize) {
  // The size is a chunk size, not a cap; keep chunks reasonable.
  chunkSize_ = std::clamp<std::size_t>(chunkSize, 4096, 1 << 22);
  return S_OK;
}

void* ArenaAllocator::Allocate(std::size_t bytes) {
  if (bytes > (std::size_t{1} << 40)) return nullptr;
  // A request of 0 counts as 1, so it rounds to 16 and size class 1; a request of 20 rounds to 32,
  // class 2.
  const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + kAlign - 1) / kAlign * kAlign;
  const std::size_t total = rounded + sizeof(Header);
  const std::size_t cls = rounded / kAlign;
  Header* h = nullptr;
  if (cls < kClasses && freeLists_[cls]) {
    h = static_cast<Header*>(freeLists_[cls]);
    // A free block keeps the address of the next free block of its class in its first bytes.
    std::memcpy(&freeLists_[cls], h + 1, sizeof(void*));
  } else if (cls >= kClasses || total > chunkSize_ / 4) {
    h = static_cast<Header*>(allocateLarge(rounded));
    if (!h) return nullptr;
  } else {
    if (left_ < total) {
      // Reserving first means a failing push_back cannot drop a chunk already taken; what was left
      // of the previous chunk stays unused.
      chunks_.reserve(chunks_.size() + 1);
      chunks_.push_back(RetainedMemory::shared().take(chunkSize_));
      cursor_ = static_cast<std::byte*>(chunks_.back());
      left_ = chunkSize_;
    }
    h = reinterpret_cast<Header*>(cursor_);
    // Blocks reused from a free list keep this 0, as they were cut from a chunk.
    h->large = 0;
    cursor_ += total;
    left_ -= total;
  }
  h->size = rounded;
  inUse_ += rounded;
  peak_ = std::max(peak_, inUse_);
  ++blocks_;
  return h + 1;
}

void ArenaAllocator::Free(void* block) {
  if (!block) return;
  Header* h = static_cast<Header*>(block) - 1;
  inUse_ -= h->size;
  --blocks_;
  // Small blocks are reused; large ones go back to the heap.
  if (h->large) return freeLarge(h);
  const std::size_t cls = h->size / kAlign;
  // Pushes the block onto its class's list, storing the old head in the block itself.
  std::memcpy(block, &freeLists_[cls], sizeof(void*));
  freeLists_[cls] = h;
}

HRESULT ArenaAllocator::Statistics(std::uint32_t* inUse, std::uint32_t* peak, std::uint32_t* blocks,
                                   std::uint32_t* chunks) {
  if (inUse) *inUse = clamp32(inUse_);
  if (peak) *peak = clamp32(peak_);
  if (blocks) *blocks = clamp32(blocks_);
  // Counts the live large blocks together with the chunks.
  if (chunks) *chunks = clamp32(chunks_.size() + largeCount_);
  return S_OK;
}

}  // namespace kesto::kestocom
