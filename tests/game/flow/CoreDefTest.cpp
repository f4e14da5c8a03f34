/*
 * Checks how CoreDef picks the level definition for a level index, by running a table of cases
 * through one parameterised test, and then the error on an empty list and the default tuning
 * values. Every test builds its CoreDef in memory, so no asset is loaded.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "game/flow/CoreDef.h"

namespace {

struct GetLevelCase {
  std::vector<int> levelCounts;
  std::int64_t index;
  int expected;  // position in `levels` of the definition returned
};

class GetLevelTable : public testing::TestWithParam<GetLevelCase> {};

TEST_P(GetLevelTable, ReturnsTheCoveringDefinition) {
  const GetLevelCase& c = GetParam();
  CoreDef def;
  for (int count : c.levelCounts) {
    LevelDef level;
    level.levelCount = count;
    def.levels.push_back(level);
  }
  // Compared by address, since two definitions with the same count could not be told apart by
  // value.
  EXPECT_EQ(&def.GetLevel(c.index), &def.levels[static_cast<std::size_t>(c.expected)]);
}

// With counts {2, 3} the first definition covers indices 0 and 1, the second 2 to 4, and later
// indices stay on the last. A count of 0 covers nothing, so {0, 2} answers index 0 with the
// second.
INSTANTIATE_TEST_SUITE_P(CoreDef, GetLevelTable,
                         testing::Values(GetLevelCase{{2, 3}, 0, 0}, GetLevelCase{{2, 3}, 1, 0},
                                         GetLevelCase{{2, 3}, 2, 1}, GetLevelCase{{2, 3}, 4, 1},
                                         GetLevelCase{{2, 3}, 5, 1},
                                         GetLevelCase{{2, 3}, 1000000000000, 1},
                                         GetLevelCase{{0, 2}, 0, 1}, GetLevelCase{{0, 2}, 1, 1},
                                         GetLevelCase{{2, 3}, -1, 0},
                                         GetLevelCase{{1, 0, 1}, 1, 2}));

TEST(CoreDef, GetLevelOnNoLevelsIsAnError) {
  CoreDef def;
  EXPECT_THROW((void)def.GetLevel(0), std::out_of_range);
}

TEST(CoreDef, ConstructorDefaults) {
  CoreDef def;
  EXPECT_EQ(def.sectionEndingDuration, 0.5f);
  EXPECT_EQ(def.sectionTransitionDuration, 1.0f);
  EXPECT_TRUE(def.replaySameLevelsAfterGameOver);
  EXPECT_FALSE(def.removePreviousSectionsForNextGame);
  EXPECT_EQ(def.targetDef.maxTimeBeforeForceDisableAI, 3.0f);
  EXPECT_EQ(DifficultyPoolElem{}.weight, 1);
}

}  // namespace
