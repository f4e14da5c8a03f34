#include "app/LevelPlay.h"

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// A level cut short by its frame budget: nothing won or lost, the game back at the menu with
// the same level warmed up and the progress as it was, and the stepper asks for no more frames.
TEST(LevelPlay, ALevelCutShortGoesBackToTheMenuWithTheSameLevel) {
  const testing_support::TempFolder data;
  engine::App::SetDataFolder(data.Path());
  const engine::LogCapture quiet(true);
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  app::GameSession session;
  ASSERT_TRUE(session.Load(options)) << session.Error();
  engine::Runtime& runtime = session.GetRuntime();
  CoreController& core = session.Core();
  runtime.Frame();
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

}  // namespace
