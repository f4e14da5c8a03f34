#include "app/MenuPresser.h"

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "app/LevelRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIVictory.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The shipped game scene, played through its screens' controls.
class MenuPresserTest : public testing::Test {
 protected:
  MenuPresserTest() {
    engine::App::SetDataFolder(data.Path());
    app::LaunchOptions options;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    EXPECT_TRUE(session.Load(options)) << session.Error();
    session.GetRuntime().Frame();
  }
  template <class S>
  bool Shown() {
    S* screen = session.GetRuntime().GetScene().FindFirst<S>(true);
    return screen && screen->Owner().ActiveSelf();
  }
  void EndLevel(bool win) {
    CoreController& core = session.Core();
    if (!win) {
      core.CurrentPlayer()->onKilled.Invoke(nullptr);
      session.GetRuntime().Frame();
      return;
    }
    for (std::size_t i = 0; i < core.CurrentLevel().size(); ++i) {
      // A section's end counts only while it plays, not during the transition before it.
      session.GetRuntime().RunUntil(
          [&] { return core.GameStateMachine.CurrentState() == &core.GS_STARTED; }, 400);
      core.CurrentPlayer()->OnReachEnd.Invoke();
      session.GetRuntime().RunUntil(
          [&] { return core.CurrentSectionIndex() > static_cast<int>(i); }, 400);
    }
    session.GetRuntime().RunFrames(2);
  }

  engine::App::Scope appScope;
  testing_support::TempFolder data;
  engine::LogCapture quiet{true};
  app::GameSession session;
};

TEST_F(MenuPresserTest, PlaysFromTheMenuToEachOutcomeAndBack) {
  app::MenuPresser menus(session.GetRuntime());
  EXPECT_TRUE(Shown<UIMainMenu>());
  session.GetRuntime().RunFrames(30);
  EXPECT_EQ(menus.Find("Quit"), nullptr);  // only shown screens' controls are found
  ASSERT_TRUE(menus.PressWhenShown("StartGame"));
  session.GetRuntime().RunFrames(30);  // the menu fades out
  EXPECT_FALSE(Shown<UIMainMenu>());

  EndLevel(false);
  EXPECT_TRUE(Shown<UIGameOver>());
  ASSERT_TRUE(menus.PressWhenShown("Quit"));
  EXPECT_TRUE(Shown<UIMainMenu>());
  EXPECT_EQ(session.App().GetPlayerLevel(), 0);

  ASSERT_TRUE(menus.PressWhenShown("StartGame"));
  EndLevel(true);
  EXPECT_TRUE(Shown<UIVictory>());
  ASSERT_TRUE(menus.PressWhenShown("Continue"));
  EXPECT_TRUE(Shown<UIMainMenu>());
  EXPECT_EQ(session.App().GetPlayerLevel(), 1);
}

}  // namespace
