/*
 * Plays the shipped game by pressing the controls of its screens, and checks which screen is shown
 * after each step. The fixture loads the game into a temporary data folder and runs one frame, so
 * each test begins at the main menu. Tests press controls through MenuPresser, while EndLevel
 * raises the player's events to force a win or a loss without real play. Effects of a press or an
 * event may need frames to appear, so frames are run between acting and checking.
 */
#include "app/MenuPresser.h"

#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichTextField.h"
#include "engine/ui/Text.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/flow/CoreDef.h"
#include "game/player/Player.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIVictory.h"
#include "tests/engine/platform/TempFolder.h"

namespace {

// The shipped game scene, played through its screens' controls.
class MenuPresserTest : public testing::Test {
 protected:
  // The data folder is set before Load so that the game reads no real saved data. A constructor
  // cannot use ASSERT, which returns from the function, so a failed load is only recorded here.
  MenuPresserTest() {
    engine::App::SetDataFolder(data.Path());
    app::LaunchOptions options;
    options.assetsDir = PUFFBALL_SOURCE_ASSETS;
    EXPECT_TRUE(session.Load(options)) << session.Error();
    session.GetRuntime().Frame();
  }
  template <class S>
  bool Shown() {
    // The search takes in hidden screens too, and the object's own active flag then decides. A
    // screen missing from the scene counts as not shown.
    S* screen = session.GetRuntime().GetScene().FindFirst<S>(true);
    return screen && screen->Owner().ActiveSelf();
  }
  // Ends the running level by raising the events that play would raise. A loss takes one kill and
  // one frame. A win has to finish the sections one after another: with three sections, the loop
  // waits for the section index to pass 0, then 1, then 2.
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
      // Raised once per section; waiting for the index to move on keeps the next pass from ending
      // the same section twice.
      core.CurrentPlayer()->OnReachEnd.Invoke();
      session.GetRuntime().RunUntil(
          [&] { return core.CurrentSectionIndex() > static_cast<int>(i); }, 400);
    }
    session.GetRuntime().RunFrames(2);
  }
  // Declared before the session so that it is destroyed after it: the folder still exists while
  // the game shuts down.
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
  // The loss leaves the level at 0, and the win further down raises it to 1, so progress follows
  // wins only.
  EXPECT_EQ(session.App().GetPlayerLevel(), 0);

  ASSERT_TRUE(menus.PressWhenShown("StartGame"));
  EndLevel(true);
  EXPECT_TRUE(Shown<UIVictory>());
  ASSERT_TRUE(menus.PressWhenShown("Continue"));
  EXPECT_TRUE(Shown<UIMainMenu>());
  EXPECT_EQ(session.App().GetPlayerLevel(), 1);
}

}  // namespace

namespace {

// Walks through the panel's gates in order: taps, then password, then content. Each stage is
// checked both before and after the step that opens it, so a panel that opens too early fails as
// well.
TEST_F(MenuPresserTest, TheDebugPanelOpensAfterFourTapsAndThePassword) {
  engine::Scene& scene = session.GetRuntime().GetScene();
  engine::SceneObject* debug = nullptr;
  std::vector<engine::ui::Canvas*> canvases;
  scene.FindAll(canvases, true);
  for (auto* canvas : canvases)
    if (canvas->Owner().name == "DebugUI") debug = &canvas->Owner();
  ASSERT_NE(debug, nullptr);
  engine::SceneObject* panel = debug->FindChild("Panel");
  auto* toggle = debug->FindChild("Toggle")->Get<engine::ui::Button>();
  app::MenuPresser menus(session.GetRuntime());
  // Three taps must not be enough; the panel is checked as still closed before the fourth.
  for (int tap = 0; tap < 3; ++tap) ASSERT_TRUE(menus.Press(*toggle));
  EXPECT_FALSE(panel->ActiveSelf());
  ASSERT_TRUE(menus.Press(*toggle));
  ASSERT_TRUE(panel->ActiveSelf());
  engine::SceneObject* prompt = panel->FindChild("Password");
  engine::SceneObject* content = panel->FindChild("Content");
  EXPECT_TRUE(prompt->ActiveSelf());
  EXPECT_FALSE(content->ActiveSelf());

  auto* field = prompt->FindChild("Field")->Get<engine::ui::RichTextField>();
  auto* unlock = prompt->FindChild("Unlock")->Get<engine::ui::Button>();
  // A wrong entry leaves the content hidden, and the same field must then accept another try.
  field->SetText("wrong");
  ASSERT_TRUE(menus.Press(*unlock));
  EXPECT_FALSE(content->ActiveSelf());
  field->SetText("mirk");
  ASSERT_TRUE(menus.Press(*unlock));
  EXPECT_TRUE(content->ActiveSelf());
  EXPECT_FALSE(prompt->ActiveSelf());
  auto* info = content->FindChild("Info")->Get<engine::ui::Text>();
  EXPECT_EQ(info->GetText().rfind("Version : ", 0), 0u) << info->GetText();

  // The level list: the default entry and one per section template of the tuning.
  auto* levels = content->FindChild("Levels")->Get<engine::ui::Button>();
  ASSERT_TRUE(menus.Press(*levels));
  engine::SceneObject* list = panel->FindChild("Levels")->FindChild("List");
  EXPECT_EQ(list->ChildCount(), 1 + static_cast<int>(session.Core().def->sections.size()));
  // Closed and opened again: the old entries go at the end of the frame.
  ASSERT_TRUE(
      menus.Press(*panel->FindChild("Levels")->FindChild("Close")->Get<engine::ui::Button>()));
  EXPECT_FALSE(list->Parent()->ActiveSelf());
  ASSERT_TRUE(menus.Press(*levels));
  session.GetRuntime().Frame();
  // The same count as the first time shows that opening the list again replaces its entries and
  // does not add to them.
  EXPECT_EQ(list->ChildCount(), 1 + static_cast<int>(session.Core().def->sections.size()));
}

}  // namespace
