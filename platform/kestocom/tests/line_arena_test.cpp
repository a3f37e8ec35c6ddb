#include "LineArena.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kesto::kestocom {
namespace {

bool alignedFor(const void* p, std::size_t alignment) {
  return reinterpret_cast<std::uintptr_t>(p) % alignment == 0;
}

// Pieces follow one another, each aligned for its kind; what the newest give back is the
// room the next one takes.
TEST(LineArena, GivesBackTheEndOfItsNewestPieces) {
  LineArena memory(std::pmr::new_delete_resource(), 256);
  auto* words = memory.take<std::uint16_t>(3);
  auto* wide = memory.take<std::uint64_t>(8);
  EXPECT_TRUE(alignedFor(wide, alignof(std::uint64_t)));
  EXPECT_GT(static_cast<void*>(wide), static_cast<void*>(words + 2));
  memory.giveBack(wide + 2);
  EXPECT_EQ(memory.take<std::uint64_t>(1), wide + 2);
  memory.giveBack(words);
  EXPECT_EQ(memory.take<std::uint16_t>(1), words);
}

// A piece larger than a block, or than what is left of one, gets a block of its own, all of
// it usable; only the newest block can give back.
TEST(LineArena, TakesPiecesLargerThanItsBlocks) {
  LineArena memory(std::pmr::new_delete_resource(), 64);
  auto* first = memory.take<char>(60);
  std::memset(first, 'a', 60);
  auto* large = memory.take<char>(1000);
  std::memset(large, 'b', 1000);
  EXPECT_THROW(memory.giveBack(first + 10), std::logic_error);
  EXPECT_THROW(memory.giveBack(large + 1001), std::logic_error);
  memory.giveBack(large);
  EXPECT_EQ(memory.take<char>(1000), large);
  memory.release();
  EXPECT_THROW(memory.giveBack(large), std::logic_error);
}

// A block whose end is not aligned for the next piece: the piece goes to a new block, never
// past the end of this one.
TEST(LineArena, AlignsNoPiecePastTheEndOfItsBlock) {
  LineArena memory(std::pmr::new_delete_resource(), 12);
  auto* words = memory.take<std::uint16_t>(5);
  auto* wide = memory.take<std::uint64_t>(1);
  *wide = 1;
  EXPECT_TRUE(alignedFor(wide, alignof(std::uint64_t)));
  EXPECT_FALSE(reinterpret_cast<std::byte*>(wide) >= reinterpret_cast<std::byte*>(words) &&
               reinterpret_cast<std::byte*>(wide) < reinterpret_cast<std::byte*>(words) + 16);
}

}  // namespace
}  // namespace kesto::kestocom
