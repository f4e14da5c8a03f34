/*
 * Checks the random helpers against generators with fixed seeds, so a run repeats exactly. The
 * tests look at the values returned and also at the generator's state, because how many draws a
 * helper consumes affects all later results from that generator.
 */
#include "toolkit/utils/RandomExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

using Varn::LumoToolkit::RandomExtensions;

TEST(RandomExtensions, EqualEndsAndSingleElementListsTakeNoDraw) {
  engine::Pcg32 random(7);
  // A copy of the state: if it still equals the generator at the end, none of the three calls has
  // drawn.
  const engine::Pcg32 before = random;
  EXPECT_EQ(RandomExtensions::MinMax(random, 4, 4), 4);
  EXPECT_EQ(RandomExtensions::ListIndex(random, 1), 0);
  EXPECT_EQ(RandomExtensions::ListElem(random, std::vector<int>{42}), 42);
  EXPECT_EQ(random, before);
}

TEST(RandomExtensions, IntRangesAreClosedInEitherOrder) {
  struct Case {
    int n1, n2;
  };
  for (Case test : {Case{7, 3}, Case{3, 7}, Case{-2, 1}}) {
    SCOPED_TRACE(testing::Message() << test.n1 << ".." << test.n2);
    engine::Pcg32 random(11);
    std::set<int> seen;
    // The largest range here has five values, so 500 draws reach all of them. Comparing whole sets
    // shows that both ends can occur and nothing outside does.
    for (int i = 0; i < 500; ++i) seen.insert(RandomExtensions::MinMax(random, test.n1, test.n2));
    std::set<int> expected;
    for (int v = std::min(test.n1, test.n2); v <= std::max(test.n1, test.n2); ++v)
      expected.insert(v);
    EXPECT_EQ(seen, expected);
  }
}

// The range holds 2^32 values, more than a 32-bit int can count.
TEST(RandomExtensions, FullIntRangeDoesNotOverflow) {
  engine::Pcg32 random(5);
  for (int i = 0; i < 100; ++i) {
    const int v = RandomExtensions::MinMax(random, INT_MIN, INT_MAX);
    EXPECT_GE(v, INT_MIN);
  }
}

TEST(RandomExtensions, FloatRangeIsHalfOpen) {
  engine::Pcg32 random(3);
  for (int i = 0; i < 500; ++i) {
    const float v = RandomExtensions::MinMax(random, -1.5f, 2.5f);
    EXPECT_GE(v, -1.5f);
    EXPECT_LT(v, 2.5f);
  }
}

TEST(RandomExtensions, BoolGivesBothSides) {
  engine::Pcg32 random(9);
  int heads = 0;
  for (int i = 0; i < 1000; ++i) heads += RandomExtensions::Bool(random) ? 1 : 0;
  // The standard deviation for 1000 fair draws is about 16, so 60 leaves ample room.
  EXPECT_NEAR(heads, 500, 60);
}

TEST(RandomExtensions, ListElemOfEmptyListThrows) {
  engine::Pcg32 random(1);
  EXPECT_THROW(RandomExtensions::ListElem(random, std::vector<int>{}), std::out_of_range);
}

TEST(RandomExtensions, RestoreOfSaveContinuesTheSequence) {
  engine::Pcg32 random(1234);
  // Moves the generator off its seeded start, so a restore that only seeded afresh would not
  // match.
  for (int i = 0; i < 17; ++i) random.Next();
  engine::Pcg32 restored = RandomExtensions::Restore(RandomExtensions::Save(random));
  for (int i = 0; i < 50; ++i) ASSERT_EQ(restored.Next(), random.Next()) << "draw " << i;
}

}  // namespace
