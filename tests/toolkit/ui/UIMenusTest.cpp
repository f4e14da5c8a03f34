/*
 * Shows and hides menu screens under one controller and checks the stack of shown screens, the
 * events raised and whether each screen's object is active. A test adds its screens while the root
 * is inactive, then activates the root, which registers them with the controller. After that, Show
 * adds a screen to the stack and Hide takes it off, at once for the stack but only after the hide
 * clip for the object of an animated screen. The back key goes through the same stack from the
 * newest screen down.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "tests/toolkit/ui/FieldAccess.h"
#include "toolkit/ui/UIMenuBase.h"
#include "toolkit/ui/UIMenusController.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::UI::UIMenuBase;
using Varn::LumoToolkit::UI::UIMenusController;

// "Show" and "Hide" triggers; the hide plays 0.25 s and ends by calling DisableNow.
constexpr const char* kScreenAnimator = R"({
  "parameters": [{"name": "Show", "kind": "trigger"}, {"name": "Hide", "kind": "trigger"}],
  "layers": [{"name": "Base", "defaultState": "Shown", "states": [
      {"name": "Shown", "clip": "Still"},
      {"name": "Hiding", "clip": "Out"}],
    "anyState": [
      {"to": "Hiding", "duration": 0, "conditions": [{"parameter": "Hide"}]},
      {"to": "Shown", "duration": 0, "conditions": [{"parameter": "Show"}]}]}],
  "clips": [
    {"name": "Still", "length": 1},
    {"name": "Out", "length": 0.25, "loop": false,
     "events": [{"time": 0.25, "method": "DisableNow"}]}]
})";

// A controller on "UI" with screens below it, made inactive so registration happens when
// the root is activated.
struct MenuWorld {
  engine::Runtime runtime{engine::RuntimeOptions{0.05}};
  std::unique_ptr<engine::AnimatorController> controllerAsset;
  engine::SceneObject* root = engine::SceneObject::Create("UI", nullptr, false);
  // Has to stay below root, since members are initialised in the order they are declared and this
  // one adds a component to it.
  UIMenusController* menus = root->Add<UIMenusController>();
  std::vector<std::string> events;

  UIMenuBase* AddScreen(const std::string& name, bool animated, bool hideOnBack = false) {
    auto* object = engine::SceneObject::Create(name, root);
    auto* screen = object->Add<UIMenuBase>();
    SetField(*screen, "hideOnBack", hideOnBack);
    if (animated) {
      // Parsed for the first animated screen only; later ones in the same world share the asset.
      if (!controllerAsset) {
        std::vector<engine::Problem> problems;
        controllerAsset =
            engine::AnimatorController::FromText(kScreenAnimator, problems, "Screen.animator.json");
        EXPECT_TRUE(problems.empty());
      }
      auto* animator = object->Add<engine::Animator>();
      animator->SetController(controllerAsset.get());
      SetField(*screen, "animator", engine::Ref<engine::Animator>(animator));
    }
    // The handlers keep a pointer to this world, so it must not be copied or moved once a screen
    // has been added.
    screen->onShow.Add([this](const std::string& n) { events.push_back("show " + n); });
    screen->onHide.Add([this](const std::string& n) { events.push_back("hide " + n); });
    return screen;
  }

  std::vector<std::string> Stack() const {
    std::vector<std::string> names;
    // Oldest first, with a name repeated for each time its screen was shown.
    for (const auto& entry : menus->PopupStack()) names.push_back(entry->Owner().name);
    return names;
  }

  void PressBack() {
    auto& source =
        runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>();
    // Press and release are one step apart, and two frames are run so that both are played.
    source.KeyDown(0, engine::Key::ESCAPE);
    source.KeyUp(1, engine::Key::ESCAPE);
    runtime.RunFrames(2);
  }
};

TEST(UIMenusController, RegistersEveryScreenAndHidesAllButTheDefault) {
  MenuWorld w;
  auto* a = w.AddScreen("A", false);
  auto* b = w.AddScreen("B", false);
  b->Owner().SetActive(false);  // inactive screens register too
  w.menus->defaultMenu = a;
  // Activating the root does the registering, shows the default menu and hides the other one; the
  // test calls neither Show nor Hide itself.
  w.root->SetActive(true);
  ASSERT_EQ(w.menus->AllSubMenus().size(), 2u);
  EXPECT_EQ(a->MenuController().TryGet(), w.menus);
  EXPECT_EQ(b->MenuController().TryGet(), w.menus);
  EXPECT_TRUE(a->Owner().ActiveSelf());
  EXPECT_FALSE(b->Owner().ActiveSelf());
  EXPECT_EQ(w.Stack(), std::vector<std::string>{"A"});
  // The hidden screen is hidden again all the same.
  EXPECT_EQ(w.events, (std::vector<std::string>{"show A", "hide B"}));
}

TEST(UIMenuBase, AScreenShownTwiceIsRecordedTwiceAndOneHideClearsIt) {
  MenuWorld w;
  auto* a = w.AddScreen("A", false);
  auto* b = w.AddScreen("B", false);
  w.root->SetActive(true);
  a->Show();
  // Showing B does not hide A. Both stay on the stack, which is how A can come to be there twice.
  b->Show();
  a->Show();
  EXPECT_EQ(w.Stack(), (std::vector<std::string>{"A", "B", "A"}));
  a->Hide();
  EXPECT_EQ(w.Stack(), std::vector<std::string>{"B"});
  EXPECT_FALSE(a->Owner().ActiveSelf());

  w.events.clear();
  w.menus->HideAll();
  // A is already hidden and off the stack, yet it is hidden again: HideAll goes by the registered
  // screens, not by the stack.
  EXPECT_EQ(w.events, (std::vector<std::string>{"hide A", "hide B"}));
  EXPECT_TRUE(w.Stack().empty());
}

TEST(UIMenuBase, HideWaitsForTheAnimationOnlyWithAHideTrigger) {
  MenuWorld w;
  auto* animated = w.AddScreen("Animated", true);
  auto* plain = w.AddScreen("Plain", false);
  // Lies outside the root and starts inactive, so only the screen's Show can have switched it on.
  auto* extra = engine::SceneObject::Create("Extra", nullptr, false);
  SetField(*animated, "toEnableOnShow", engine::Ref<engine::SceneObject>(extra));
  w.root->SetActive(true);
  animated->Show();
  plain->Show();
  EXPECT_TRUE(extra->ActiveSelf());
  w.runtime.RunFrames(2);

  animated->Hide();
  plain->Hide();
  EXPECT_FALSE(plain->Owner().ActiveSelf());
  EXPECT_TRUE(animated->Owner().ActiveSelf());
  // Both screens leave the stack as soon as Hide is called, although the animated one is still
  // active and playing its clip.
  EXPECT_TRUE(w.Stack().empty());
  // The clip lasts 0.25 s, five frames of 0.05 s, so ten leave ample time.
  w.runtime.RunFrames(10);  // the hide clip ends in DisableNow
  EXPECT_FALSE(animated->Owner().ActiveSelf());
  // Hiding does not undo what Show enabled: the extra object stays on.
  EXPECT_TRUE(extra->ActiveSelf());

  // Hidden again while inactive: its animator's object is off, so it is simply deactivated.
  animated->Hide();
  EXPECT_FALSE(animated->Owner().ActiveSelf());
}

TEST(UIMenuBase, ShowRightAfterHideCancelsThePendingHide) {
  MenuWorld w;
  auto* screen = w.AddScreen("Screen", true);
  w.root->SetActive(true);
  screen->Show();
  w.runtime.RunFrames(2);
  auto* animator = screen->Get<engine::Animator>();
  // No frame runs between this and the next Show, so the animator has not yet acted on the Hide
  // trigger.
  screen->Hide();
  EXPECT_TRUE(animator->IsTriggerSet(engine::Animator::Hash("Hide")));
  screen->Show();
  // Were the trigger left set, the animator could still play the hide clip, whose closing event
  // would switch off a screen that had just been shown.
  EXPECT_FALSE(animator->IsTriggerSet(engine::Animator::Hash("Hide")));
  EXPECT_TRUE(animator->IsTriggerSet(engine::Animator::Hash("Show")));
  // Half a second, twice the length of the hide clip, so a hide that was still pending would have
  // finished by now.
  w.runtime.RunFrames(10);
  EXPECT_TRUE(screen->Owner().ActiveSelf());
  EXPECT_EQ(w.Stack(), std::vector<std::string>{"Screen"});
}

TEST(UIMenusController, BackClosesTheNewestScreenThatAcceptsIt) {
  MenuWorld w;
  auto* a = w.AddScreen("A", false, true);
  auto* b = w.AddScreen("B", false, false);
  w.root->SetActive(true);
  w.PressBack();  // nothing shown: nothing happens
  EXPECT_TRUE(w.Stack().empty());

  a->Show();
  b->Show();
  // Drops the two show events so that the next check sees only what the back key caused.
  w.events.clear();
  w.PressBack();
  // B is newer but refuses back, so the search passes over it and closes A beneath it. One press
  // closes one screen.
  EXPECT_EQ(w.events, std::vector<std::string>{"hide A"});
  EXPECT_FALSE(a->Owner().ActiveSelf());
  EXPECT_TRUE(b->Owner().ActiveSelf());
  EXPECT_EQ(w.Stack(), std::vector<std::string>{"B"});

  w.PressBack();  // only a screen that refuses back is left
  EXPECT_EQ(w.Stack(), std::vector<std::string>{"B"});
  EXPECT_TRUE(b->Owner().ActiveSelf());
}

}  // namespace
}  // namespace toolkit_tests
