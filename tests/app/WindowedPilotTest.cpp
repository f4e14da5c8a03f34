#include "app/WindowedPilot.h"

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/HeadlessPlay.h"
#include "engine/core/Event.h"
#include "engine/platform/App.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The windowed autopilot on the fixed clock of a headless session: it plays through the
// screens and is done once its levels have ended and the game is back at the menu, so that
// `--autopilot --levels N` in a window exits after them.
TEST(WindowedPilot, IsDoneAfterItsLevelsBackAtTheMenu) {
  const testing_support::TempFolder data;
  app::LaunchOptions options;
  options.assetsDir = PUFFBALL_SOURCE_ASSETS;
  options.dataDir = data.Path().string();
  engine::App::SetDataFolder(data.Path());
  app::GameSession session;
  ASSERT_TRUE(session.Load(options)) << session.Error();
  engine::Runtime& runtime = session.GetRuntime();
  CoreController& core = session.Core();
  int ended = 0;
  engine::ScopedListener<> won(core.onGameWon, [&ended] { ++ended; });
  engine::ScopedListener<> lost(core.onGameOver, [&ended] { ++ended; });
  app::Autopilot pilot(runtime, core);
  app::WindowedPilot hands(runtime, session.App(), pilot, 2);
  for (int frame = 0; frame < 12000 && !hands.Done(); ++frame) {
    hands.BeforeFrame();
    runtime.Frame();
  }
  EXPECT_TRUE(hands.Done());
  EXPECT_EQ(ended, 2);
  EXPECT_STREQ(app::GameStateName(core), "warm-up");
}

}  // namespace
