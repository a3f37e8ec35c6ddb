// The flat entry on many threads at once, as an editor host colours many files: each
// thread colours the routines in an order of its own (a prime count, so that every stride
// walks them all) and the colours equal those of one thread. A thread's result is freed by whichever thread colours the routine next, so
// memory handed out on one thread goes back on another. Meant for ThreadSanitizer too.
#include "CorpusRoutines.h"
#include "GeneratedRoutines.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace kesto::zentrel {
namespace {

TEST(ColourThreads, ManyThreadsColourAsOne) {
  const auto routines = testing::generatedRoutines(31);
  std::vector<std::uint64_t> expected;
  for (const auto& lines : routines) {
    testing::FlatResult result;
    testing::colourFlat(lines, result);
    expected.push_back(testing::digest(lines, result));
  }

  constexpr int kThreads = 8;
  std::vector<std::atomic<testing::FlatResult*>> latest(routines.size());
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t n = 0; n < routines.size(); ++n) {
        const std::size_t i = (n * (2 * t + 1) + static_cast<std::size_t>(t) * 7) % routines.size();
        auto result = std::make_unique<testing::FlatResult>();
        testing::colourFlat(routines[i], *result);
        if (result->ok != 1 || testing::digest(routines[i], *result) != expected[i]) ++wrong;
        delete latest[i].exchange(result.release());
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (auto& result : latest) delete result.load();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace kesto::zentrel
