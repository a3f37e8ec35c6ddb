#include "CorpusRoutines.h"
#include "GeneratedRoutines.h"

#include <gtest/gtest.h>

namespace kesto::zentrel {
namespace {

// The colours of the benchmark's corpus, recorded: work on the colouring's speed must leave
// every state and attribute byte as it was. ZENTREL_GENERATED_RECORD=1 prints the digest.
constexpr std::uint64_t kRecordedDigest = 11102012525280010115ull;

TEST(GeneratedRoutines, ColourAsRecorded) {
  std::uint64_t h = 14695981039346656037ull;
  for (const auto& lines : testing::generatedRoutines(500)) {
    testing::FlatResult result;
    testing::colourFlat(lines, result);
    ASSERT_EQ(result.ok, 1);
    ASSERT_EQ(result.count, static_cast<std::int32_t>(lines.size()));
    h = testing::digest(lines, result, h);
  }
  if (std::getenv("ZENTREL_GENERATED_RECORD")) std::cout << "digest " << h << "\n";
  EXPECT_EQ(h, kRecordedDigest);
}

}  // namespace
}  // namespace kesto::zentrel
