#include "app/BalanceAttempt.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace {

// A worker plays attempt after attempt in one process: each must play as if it were the first.
TEST(BalanceAttempt, PlaysTheSameWhateverWasPlayedBefore) {
  engine::LogCapture quiet(true);
  engine::AssetDatabase::SetSharedRoot(PUFFBALL_SOURCE_ASSETS);
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  const app::BalanceAttempt first{0, 3, "casual"};
  const app::BalanceAttempt other{1, 4, "novice"};
  app::BalanceResult results[3];
  for (int i = 0; i < 3; ++i) {
    std::string error;
    ASSERT_TRUE(app::PlayBalanceAttempt(i == 1 ? other : first, options, results[i], error))
        << error;
  }
  EXPECT_EQ(results[0], results[2]);
  EXPECT_TRUE(results[0].Played());
  EXPECT_GT(results[0].frames, 60);
  EXPECT_GT(results[0].kills, 0);
  EXPECT_NE(results[0], results[1]);
}

// Levels built from one definition are not drawn alike: each level and seed has a seed of its
// own, which every skill shares.
TEST(BalanceAttempt, EachLevelAndSeedPlaysWithASeedOfItsOwn) {
  const app::BalanceAttempt attempt{5, 1, "casual"};
  const std::uint64_t seed = app::PlaySeed(attempt);
  EXPECT_EQ(app::PlaySeed({5, 1, "expert"}), seed);
  EXPECT_NE(app::PlaySeed({6, 1, "casual"}), seed);
  EXPECT_NE(app::PlaySeed({5, 2, "casual"}), seed);
  EXPECT_NE(app::PlaySeed({4, 2, "casual"}), app::PlaySeed({5, 1, "casual"}));
}

}  // namespace
