/*
 * Checks that a level index counted from 0, plus a number of levels ahead, becomes a level number
 * counted from 1 and stops at the largest 64-bit value.
 */
#include "game/progress/LevelNumber.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(LevelNumber, CountsFromOneWithoutOverflow) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // A negative index is raised to 0 before `ahead` is added, so kMin with 1 ahead gives 2.
  const struct {
    std::int64_t index;
    std::int64_t ahead;
    std::int64_t number;
  } cases[] = {
      {0, 0, 1},    {5, 0, 6},           {5, 1, 7},       {-1, 0, 1},          {kMin, 0, 1},
      {kMin, 1, 2}, {kMax - 1, 0, kMax}, {kMax, 0, kMax}, {kMax - 1, 1, kMax}, {kMax, kMax, kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " + " << c.ahead);
    EXPECT_EQ(LevelNumber(c.index, c.ahead), c.number);
  }
}

}  // namespace
