#include "app/AutopilotRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/Launcher.h"
#include "engine/core/Log.h"
#include "engine/platform/Random.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"

namespace {

// The shipped game, seeded, played headless at 60 frames a second.
class AutopilotTest : public testing::Test {
 protected:
  AutopilotTest() {
    engine::Random::Seed(2024);
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    EXPECT_TRUE(session.Load(options)) << session.Error();
  }

  app::LevelResult Play(bool withPilot, std::int64_t index = 0) {
    app::Autopilot pilot(session.GetRuntime(), session.Core());
    return app::PlayLevel(session.GetRuntime(), session.Core(), withPilot ? &pilot : nullptr, index,
                          60 * 300);
  }

  engine::LogCapture quiet{true};
  app::LaunchOptions options;
  app::GameSession session;
};

TEST_F(AutopilotTest, WinsTheFirstLevelAndEachKillIsOnePointAndOneCoin) {
  const app::LevelResult result = Play(true);
  EXPECT_TRUE(result.won) << result.Line();
  EXPECT_GT(result.kills, 0);
  EXPECT_EQ(result.score, result.kills);
  EXPECT_EQ(result.coins, result.kills);
  EXPECT_TRUE(quiet.Has(engine::LogLevel::Info, "VICTORY"));
}

TEST_F(AutopilotTest, NobodyFiringLosesTheFirstLevelToAnEnemy) {
  AI* killer = nullptr;
  session.Core().onWarmup.Add(
      [&] { session.Core().CurrentPlayer()->onKilled.Add([&](AI* chara) { killer = chara; }); });
  const app::LevelResult result = Play(false);
  EXPECT_TRUE(result.ended);
  EXPECT_FALSE(result.won);
  EXPECT_NE(killer, nullptr);
  EXPECT_EQ(result.score, 0);
  EXPECT_TRUE(quiet.Has(engine::LogLevel::Info, "GAME OVER"));
}

TEST(AutopilotRun, TheSameSeedPrintsTheSameLines) {
  engine::LogCapture quiet(true);
  app::LaunchOptions options;
  options.headless = true;
  options.autopilot = true;
  options.levels = 2;
  options.seed = 77;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.dataDir = (std::filesystem::temp_directory_path() / "puffball-autopilot-data").string();
  std::vector<std::string> runs;
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::Launch(options), 0);
    runs.push_back(testing::internal::GetCapturedStdout());
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].find("level 1: "), std::string::npos) << runs[0];
  EXPECT_NE(runs[0].find("autopilot: "), std::string::npos) << runs[0];
}

}  // namespace
