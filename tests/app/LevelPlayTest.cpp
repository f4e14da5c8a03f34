#include "app/LevelPlay.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/App.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/level/Section.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/Player.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The shipped game loaded into a data folder of its own, its first frame run (the level warmed
// up behind the menu).
class LevelPlay : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::App::SetDataFolder(data.Path());
    app::LaunchOptions options;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    ASSERT_TRUE(session.Load(options)) << session.Error();
    session.GetRuntime().Frame();
  }

  const testing_support::TempFolder data;
  const engine::LogCapture quiet{true};
  app::GameSession session;
};

// A level cut short by its frame budget: nothing won or lost, the game back at the menu with
// the same level warmed up and the progress as it was, and the stepper asks for no more frames.
TEST_F(LevelPlay, ALevelCutShortGoesBackToTheMenuWithTheSameLevel) {
  engine::Runtime& runtime = session.GetRuntime();
  CoreController& core = session.Core();
  int warmups = 0;
  engine::ScopedListener<> warmed(core.onWarmup, [&warmups] { ++warmups; });

  int acted = 0;
  app::LevelPlay play(runtime, session.App(), 90, [&acted] { ++acted; });
  int frames = 0;
  while (play.BeforeFrame()) {
    runtime.Frame();
    ++frames;
  }
  const app::LevelResult& result = play.Result();
  EXPECT_TRUE(play.Done());
  EXPECT_FALSE(play.BeforeFrame());
  EXPECT_FALSE(result.ended);
  EXPECT_FALSE(result.won);
  EXPECT_EQ(result.frames, 90);
  EXPECT_EQ(result.index, 0);
  EXPECT_EQ(result.sectionsPassed, 0);
  EXPECT_GT(frames, 91);  // the menu's Start took frames too
  EXPECT_EQ(acted, 91);   // each frame of play, and once after it for a finger to lift
  EXPECT_EQ(warmups, 1);
  EXPECT_EQ(session.App().GetPlayerLevel(), 0);
  EXPECT_STREQ(app::GameStateName(core), "warm-up");
}

// Nobody fires, so an enemy reaches the rig still at the start of the level, where the next rig
// stands too. Quitting from the game-over screen warms the level up again: that one loss is
// reported once, and the new level waits behind the menu with a living rig.
TEST_F(LevelPlay, ALossQuitFromItsScreenIsOneGameOverAndTheLevelComesBackClean) {
  engine::Runtime& runtime = session.GetRuntime();
  CoreController& core = session.Core();
  int gameOvers = 0;
  int warmups = 0;
  engine::ScopedListener<> lost(core.onGameOver, [&gameOvers] { ++gameOvers; });
  engine::ScopedListener<> warmed(core.onWarmup, [&warmups] { ++warmups; });

  const app::LevelResult result = app::PlayThroughMenus(runtime, session.App(), 3000);
  ASSERT_TRUE(result.ended);
  ASSERT_FALSE(result.won);
  runtime.RunFrames(60);

  EXPECT_EQ(gameOvers, 1);
  EXPECT_EQ(warmups, 1);
  EXPECT_EQ(quiet.Count(engine::LogLevel::Info, "GAME OVER"), 1);
  int failures = 0;
  std::ifstream events(engine::Analytics::File());
  for (std::string line; std::getline(events, line);)
    if (line.find("\"status\":\"Fail\"") != std::string::npos) ++failures;
  EXPECT_EQ(failures, 2);  // the game's and the level's
  EXPECT_STREQ(app::GameStateName(core), "warm-up");
  EXPECT_FALSE(core.CurrentPlayer()->Dead());
}

// A player who holds the beam straight ahead and never turns can lose, but never stands for
// ever: in each shipped section that waits for its enemies every enemy sets off towards the
// waiting rig, so the section ends.
TEST_F(LevelPlay, HoldingTheBeamStraightAheadEveryWaitingSectionComesToAnEnd) {
  engine::Runtime& runtime = session.GetRuntime();
  CoreController& core = session.Core();
  auto hold = [&core] {
    Player* rig = core.CurrentPlayer();
    if (rig && core.GameStateMachine.CurrentState() == &core.GS_STARTED &&
        !rig->inputsHandler->IsDown())
      rig->inputsHandler->InputDown(engine::Vec3(270.0f, 480.0f, 0.0f));
  };
  int waiting = 0;
  for (const engine::Ref<Section>& section : core.def->sections) {
    if (!section->waitForNextWaypointExplicit) continue;
    ++waiting;
    SCOPED_TRACE(section->Owner().name);
    core.debugForcedLevel = {section};
    core.Warmup(session.App().GetPlayerLevel());
    runtime.Frame();
    const app::LevelResult result = app::PlayThroughMenus(runtime, session.App(), 120 * 60, hold);
    EXPECT_TRUE(result.ended) << result.Line();
  }
  EXPECT_GT(waiting, 0);
}

}  // namespace
