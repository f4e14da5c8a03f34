/*
 * Checks weighted drawing from a pool and the JSON form of its elements. One draw r is taken from
 * 0 up to and including the total weight, with a negative total counted as zero, and the first
 * entry with a positive weight gets the extra value. The tests pin this down through generator
 * states and long-run shares.
 */
#include "toolkit/utils/RandomPoolUtils.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/RecordJson.h"

namespace {

using Varn::LumoToolkit::RandomPoolElement;
using Varn::LumoToolkit::RandomPoolUtils;

using IntPool = std::vector<RandomPoolElement<int>>;

// Records derived from the element type are drawn the same way (the game's difficulty pools).
struct DifficultyElem : RandomPoolElement<int> {};

TEST(RandomPoolUtils, PoolsWithoutChoiceAndTheirSingleDraw) {
  struct Case {
    const char* name;
    IntPool pool;
    int expected;
    // It is the total weight, at least 0, plus 1: weights 0 and 2 give 3, while -3 and 1 add up to
    // -2 and give 1.
    int drawnBound;  // the draw is r in [0, drawnBound)
  };
  const Case cases[] = {
      {"zero weight skipped", {{5, 0}, {9, 2}}, 9, 3},
      {"only zero weights", {{5, 0}, {6, 0}}, 0, 1},
      {"empty", {}, 0, 1},
      {"only negative weights", {{5, -3}}, 0, 1},
      {"negative total, one positive entry", {{5, -3}, {6, 1}}, 6, 1},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
      engine::Pcg32 random(seed);
      engine::Pcg32 reference(seed);
      EXPECT_EQ(RandomPoolUtils::DrawElementFromPool(random, test.pool), test.expected);
      // The reference generator makes the one expected draw. Equal states show that the pool used
      // exactly that, even when there was nothing to choose.
      reference.Next(0, test.drawnBound);
      EXPECT_EQ(random, reference);
    }
  }
}

TEST(RandomPoolUtils, FirstPositiveEntryAnswersOneValueMore) {
  struct Case {
    int w1, w2;
    double firstShare;
  };
  // Weights 1 and 1 give r in 0..2, where 0 and 1 pick the first entry: 2/3. Weights 3 and 1 give
  // 4 of 5 values. With 0 and 1 the first entry is skipped and the second takes both values.
  for (Case test : {Case{1, 1, 2.0 / 3.0}, Case{3, 1, 4.0 / 5.0}, Case{0, 1, 0.0}}) {
    SCOPED_TRACE(testing::Message() << "weights " << test.w1 << ", " << test.w2);
    std::vector<DifficultyElem> pool(2);
    pool[0].element = 1;
    pool[0].weight = test.w1;
    pool[1].element = 2;
    pool[1].weight = test.w2;
    engine::Pcg32 random(2024);
    const int draws = 30000;
    int first = 0;
    for (int i = 0; i < draws; ++i) {
      const int drawn = RandomPoolUtils::DrawElementFromPool(random, pool);
      ASSERT_TRUE(drawn == 1 || drawn == 2);
      first += drawn == 1 ? 1 : 0;
    }
    EXPECT_NEAR(static_cast<double>(first) / draws, test.firstShare, 0.015);
  }
}

TEST(RandomPoolElement, ReadsFromRecordJsonWithDefaultWeight) {
  const auto first = engine::RecordFromJson<RandomPoolElement<int>>(R"({"element": 7})");
  EXPECT_EQ(first.element, 7);
  EXPECT_EQ(first.weight, 1);
  // An explicit zero is kept and not mistaken for a missing weight, which would become 1.
  EXPECT_EQ(engine::RecordFromJson<RandomPoolElement<int>>(R"({"weight": 0})").weight, 0);
  EXPECT_EQ(engine::RecordToJson(first), R"({"element":7,"weight":1})");
}

}  // namespace
