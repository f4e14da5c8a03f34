#include "app/AutopilotRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/Launcher.h"
#include "engine/core/Log.h"
#include "engine/platform/App.h"
#include "engine/platform/Random.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The shipped game, seeded, played headless at 60 frames a second.
class AutopilotTest : public testing::Test {
 protected:
  AutopilotTest() {
    engine::App::SetDataFolder(data.Path());
    engine::Random::Seed(2024);
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    EXPECT_TRUE(session.Load(options)) << session.Error();
    session.GetRuntime().Frame();  // the app controller warms up level 1 of fresh progress
  }

  app::LevelResult Play(bool withPilot) {
    app::Autopilot pilot(session.GetRuntime(), session.Core());
    return app::PlayLevel(session.GetRuntime(), session.App(), withPilot ? &pilot : nullptr,
                          60 * 300);
  }

  engine::App::Scope appScope;
  testing_support::TempFolder data;
  engine::LogCapture quiet{true};
  app::LaunchOptions options;
  app::GameSession session;
};

TEST_F(AutopilotTest, WinsTheFirstLevelAndEachKillIsOnePointAndOneCoin) {
  const app::LevelResult result = Play(true);
  EXPECT_EQ(result.index, 0);
  EXPECT_TRUE(result.won) << result.Line();
  EXPECT_GT(result.kills, 0);
  EXPECT_EQ(result.score, result.kills);
  EXPECT_EQ(result.coins, result.kills);
  EXPECT_TRUE(quiet.Has(engine::LogLevel::Info, "VICTORY"));
}

TEST_F(AutopilotTest, NobodyFiringLosesTheFirstLevelToAnEnemy) {
  bool rigDead = false;
  session.Core().onGameOver.Add([&] { rigDead = session.Core().CurrentPlayer()->Dead(); });
  const app::LevelResult result = Play(false);
  EXPECT_TRUE(result.ended);
  EXPECT_FALSE(result.won);
  EXPECT_TRUE(rigDead);  // an enemy reached the kill volume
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
  engine::App::Scope appScope;
  std::vector<std::string> runs;
  for (int i = 0; i < 2; ++i) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::Launch(options), 0);
    runs.push_back(testing::internal::GetCapturedStdout());
  }
  EXPECT_EQ(runs[0], runs[1]);
  EXPECT_NE(runs[0].find("level 1: "), std::string::npos) << runs[0];
  EXPECT_NE(runs[0].find("level 2: "), std::string::npos) << runs[0];  // after winning level 1
  EXPECT_NE(runs[0].find("autopilot: "), std::string::npos) << runs[0];
}

}  // namespace
