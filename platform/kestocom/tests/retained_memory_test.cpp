#include <kestocom/RetainedMemory.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cstring>
#include <thread>
#include <vector>

namespace kesto::kestocom {
namespace {

// A block given back serves the next request it fits, and only one that it fits well.
TEST(RetainedMemory, GivesABlockBackToTheNextRequestItFits) {
  RetainedMemory& memory = RetainedMemory::shared();
  void* block = memory.take(100000);
  std::memset(block, 1, 100000);
  memory.give(block);
  const struct {
    std::size_t bytes;
    bool same;
  } cases[] = {{100000, true}, {90000, true}, {25000, true}, {24999, false}, {100001, false}};
  for (const auto& c : cases) {
    void* again = memory.take(c.bytes);
    std::memset(again, 2, c.bytes);
    EXPECT_EQ(again == block, c.same) << c.bytes << " bytes";
    memory.give(again);
  }
}

TEST(RetainedMemory, KeepsNoMoreThanItsBound) {
  RetainedMemory& memory = RetainedMemory::shared();
  void* large = memory.take(RetainedMemory::kKeepBytes / 2 + 1);
  void* other = memory.take(RetainedMemory::kKeepBytes / 2 + 1);
  memory.give(large);
  memory.give(other);  // past the bound: freed, not kept
  void* first = memory.take(RetainedMemory::kKeepBytes / 2 + 1);
  void* second = memory.take(RetainedMemory::kKeepBytes / 2 + 1);
  EXPECT_EQ(first, large);
  EXPECT_NE(second, large);
  memory.give(first);
  memory.give(second);
}

// Threads that give blocks back at once take their own again: each keeps what it gave back
// for itself, where one shared list would hand the best fit, the smallest, to them all.
TEST(RetainedMemory, EachThreadTakesBackWhatItGaveBack) {
  constexpr int kThreads = 4;
  std::barrier allGiven(kThreads);
  std::vector<char> same(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      RetainedMemory& memory = RetainedMemory::shared();
      void* block = memory.take(200000 + 1000 * static_cast<std::size_t>(t));
      memory.give(block);
      allGiven.arrive_and_wait();
      void* again = memory.take(200000);
      same[static_cast<std::size_t>(t)] = again == block;
      memory.give(again);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(same[static_cast<std::size_t>(t)]) << "thread " << t;
}

// What a thread kept outlives it: the next thread that asks takes it.
TEST(RetainedMemory, AnEndedThreadsBlocksServeOthers) {
  constexpr std::size_t kBytes = 3 << 20;
  void* given = nullptr;
  std::thread([&] {
    given = RetainedMemory::shared().take(kBytes);
    RetainedMemory::shared().give(given);
  }).join();
  void* taken = RetainedMemory::shared().take(kBytes);
  EXPECT_EQ(taken, given);
  RetainedMemory::shared().give(taken);
}

// A block given back on another thread than it was taken on comes back too, as the results
// of a colouring freed by the host's own thread do.
TEST(RetainedMemory, BlocksFreedOnAnotherThreadComeBack) {
  constexpr std::size_t kBytes = 5 << 20;
  std::vector<void*> blocks;
  for (int i = 0; i < 4; ++i) blocks.push_back(RetainedMemory::shared().take(kBytes));
  std::thread([&] {
    for (void* block : blocks) RetainedMemory::shared().give(block);
  }).join();
  for (int i = 0; i < 4; ++i) {
    void* again = RetainedMemory::shared().take(kBytes);
    EXPECT_NE(std::find(blocks.begin(), blocks.end(), again), blocks.end()) << i;
    RetainedMemory::shared().give(again);
  }
}

}  // namespace
}  // namespace kesto::kestocom
