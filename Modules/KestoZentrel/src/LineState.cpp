/*
 * Stores per-line parser state as length-prefixed byte blocks: a two-byte length in native byte
 * order, then that many bytes. The length value kNullBlockLength marks a null block that has no
 * payload. Blocks come from a given IAllocator, or from malloc when there is none, and are
 * compared byte by byte. The last payload byte tells whether a line begins inside a block comment,
 * and the earlier bytes are kind codes that must lie between 1 and 9.
 */
#include <Parser/LineState.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace kesto::zentrel {

std::uint16_t blockLength(const std::uint8_t* block) {
  std::uint16_t n;
  // memcpy avoids an unaligned two-byte read at any block address.
  std::memcpy(&n, block, 2);
  return n;
}

bool isNullBlock(const std::uint8_t* block) { return block && blockLength(block) == kNullBlockLength; }

std::size_t blockSize(const std::uint8_t* block) {
  std::uint16_t n = blockLength(block);
  // The size includes the two-byte prefix: a five-byte state takes 7 bytes, and a null block takes
  // 2.
  return n == kNullBlockLength ? 2 : std::size_t{n} + 2;
}

bool blockEqual(const std::uint8_t* a, const std::uint8_t* b) {
  // Two null pointers count as equal; a null pointer never equals a block.
  if (!a || !b) return a == b;
  const std::size_t size = blockSize(a);
  return size == blockSize(b) && std::memcmp(a, b, size) == 0;
}

namespace {

std::uint8_t* allocate(std::size_t size, IAllocator* allocator) {
  void* p = allocator ? allocator->Allocate(size) : std::malloc(size);
  if (!p) throw std::bad_alloc();
  return static_cast<std::uint8_t*>(p);
}

}  // namespace

std::uint8_t* blockCopy(const std::uint8_t* block) {
  std::uint8_t* p = allocate(blockSize(block), nullptr);
  std::memcpy(p, block, blockSize(block));
  return p;
}

std::uint8_t* blockCopy(const std::uint8_t* block, IAllocator* allocator) {
  std::uint8_t* p = allocate(blockSize(block), allocator);
  std::memcpy(p, block, blockSize(block));
  return p;
}

std::uint8_t* blockMake(const std::uint8_t* bytes, std::size_t n, IAllocator* allocator) {
  // Lengths at or above kNullBlockLength are refused, so a real length can never be read as the
  // null marker.
  if (n >= kNullBlockLength) throw std::length_error("line state too long");
  std::uint8_t* p = allocate(n + 2, allocator);
  const std::uint16_t length = static_cast<std::uint16_t>(n);
  std::memcpy(p, &length, 2);
  if (n) std::memcpy(p + 2, bytes, n);
  return p;
}

std::uint8_t* nullBlockMake(IAllocator* allocator) {
  std::uint8_t* p = allocate(2, allocator);
  std::memcpy(p, &kNullBlockLength, 2);
  return p;
}

bool beginsInComment(const std::uint8_t* state) {
  if (!state) return false;
  const std::uint16_t n = blockLength(state);
  // The last payload byte sits at offset 2 + n - 1 = 1 + n.
  return n != kNullBlockLength && n > 0 && state[1 + n] == kStateCommentOpen;
}

bool wellFormedState(const std::uint8_t* state, std::size_t maxKinds) {
  if (!state) return false;
  const std::uint16_t n = blockLength(state);
  if (n == kNullBlockLength) return true;
  // The trailing comment byte is not a kind, so it is left out of the count and the range check.
  const std::size_t kinds = beginsInComment(state) ? n - 1u : n;
  if (kinds > maxKinds) return false;
  for (std::size_t i = 0; i < kinds; ++i)
    if (state[2 + i] < 1 || state[2 + i] > 9) return false;
  return true;
}

}  // namespace kesto::zentrel
