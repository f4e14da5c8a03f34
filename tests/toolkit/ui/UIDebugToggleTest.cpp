#include "toolkit/ui/UIDebugToggle.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/App.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "tests/toolkit/ui/FieldAccess.h"
#include "toolkit/ui/UIHoldButton.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::UI::UIDebugToggle;

// Frames of 0.05 s of real time: a tap series allows gaps up to 0.25 s, five frames.
struct PanelWorld {
  engine::Runtime runtime{engine::RuntimeOptions{0.05}};
  engine::SceneObject* root = engine::SceneObject::Create("Debug", nullptr, false);
  engine::ui::Group* toggleGroup = nullptr;
  engine::ui::Button* toggleButton = nullptr;
  engine::SceneObject* always = engine::SceneObject::Create("Panel", root);
  engine::SceneObject* content = engine::SceneObject::Create("Content", root);
  engine::SceneObject* prompt = engine::SceneObject::Create("Password", root);
  engine::ui::RichTextField* input = nullptr;
  engine::ui::Button* submit = nullptr;
  UIDebugToggle* toggle = nullptr;
  Varn::LumoToolkit::UI::UIHoldButton* hold = nullptr;

  explicit PanelWorld(bool authoring = false) {
    engine::App::SetAuthoring(authoring);
    root->Add<engine::ui::Canvas>();
    auto* toggleObject = engine::SceneObject::Create("Toggle", root);
    toggleObject->Add<engine::ui::Image>();
    toggleGroup = toggleObject->Add<engine::ui::Group>();
    toggleButton = toggleObject->Add<engine::ui::Button>();
    auto* field = engine::SceneObject::Create("Field", prompt);
    auto* shown = engine::SceneObject::Create("Shown", field)->Add<engine::ui::RichText>();
    input = field->Add<engine::ui::RichTextField>();
    input->textComponent = shown;
    auto* submitObject = engine::SceneObject::Create("Submit", prompt);
    submitObject->Add<engine::ui::Image>();
    submit = submitObject->Add<engine::ui::Button>();

    auto* holdObject = engine::SceneObject::Create("Hold", root);
    holdObject->Add<engine::ui::Image>();
    hold = holdObject->Add<Varn::LumoToolkit::UI::UIHoldButton>();
    hold->holdDuration = 0.5f;

    auto* holder = engine::SceneObject::Create("Toggler", root);
    toggle = holder->Add<UIDebugToggle>();
    SetField(*toggle, "debugToggle", engine::Ref<engine::ui::Group>(toggleGroup));
    SetField(*toggle, "nonLockedPanel", engine::Ref<engine::SceneObject>(always));
    SetField(*toggle, "lockedPanel", engine::Ref<engine::SceneObject>(content));
    SetField(*toggle, "passwordPanel", engine::Ref<engine::SceneObject>(prompt));
    SetField(*toggle, "passInput", engine::Ref<engine::ui::RichTextField>(input));
    SetField(*toggle, "passSumbitButton", engine::Ref<engine::ui::Button>(submit));
    SetField(*toggle, "password", std::string("mirk"));
    SetField(*toggle, "holdUnlockButton", engine::Ref<Varn::LumoToolkit::UI::UIHoldButton>(hold));
    root->SetActive(true);
    runtime.Frame();
  }

  // Taps the toggle after `frames` frames.
  void TapAfter(int frames) {
    runtime.RunFrames(frames);
    toggleButton->Click();
  }

  // "closed", "password" or "content".
  std::string State() const {
    if (!always->ActiveSelf())
      return content->ActiveSelf() || prompt->ActiveSelf() ? "?" : "closed";
    if (prompt->ActiveSelf() == content->ActiveSelf()) return "?";
    return prompt->ActiveSelf() ? "password" : "content";
  }
};

TEST(UIDebugToggle, FourQuickTapsOpenThePasswordPrompt) {
  PanelWorld w;
  EXPECT_EQ(w.State(), "closed");
  EXPECT_EQ(w.toggleGroup->alpha, 0.0f);  // invisible but still tapped
  for (int i = 0; i < 3; ++i) w.TapAfter(4);
  EXPECT_EQ(w.State(), "closed");
  w.TapAfter(4);  // the fourth tap, 0.2 s after the third
  EXPECT_EQ(w.State(), "password");
  EXPECT_EQ(w.toggleGroup->alpha, 1.0f);

  // One tap closes; the series carries on, so a quick tap reopens at once.
  w.TapAfter(1);
  EXPECT_EQ(w.State(), "closed");
  w.TapAfter(1);
  EXPECT_EQ(w.State(), "password");
}

TEST(UIDebugToggle, APauseStartsANewSeries) {
  PanelWorld w;
  for (int gap : {4, 4, 4, 6, 4, 4}) w.TapAfter(gap);  // 0.3 s before the fourth tap
  EXPECT_EQ(w.State(), "closed");
  w.TapAfter(4);  // the fourth of the new series
  EXPECT_EQ(w.State(), "password");
}

TEST(UIDebugToggle, OnlyTheRightPasswordUnlocks) {
  PanelWorld w;
  for (int i = 0; i < 4; ++i) w.TapAfter(1);
  ASSERT_EQ(w.State(), "password");
  for (const char* wrong : {"", "Mirk", "mirk ", "mir"}) {
    w.input->SetText(wrong);
    w.submit->Click();
    EXPECT_EQ(w.State(), "password") << wrong;
  }
  EXPECT_TRUE(w.toggle->PasswordLocked());
  w.input->SetText("mirk");
  w.input->onEndEdit.Invoke("ignored");  // ending the edit submits too
  EXPECT_EQ(w.State(), "content");
  EXPECT_FALSE(w.toggle->PasswordLocked());

  // Unlocked: the toggle stays visible while closed and one tap opens the content.
  w.TapAfter(10);
  EXPECT_EQ(w.State(), "closed");
  EXPECT_EQ(w.toggleGroup->alpha, 1.0f);
  w.TapAfter(20);
  EXPECT_EQ(w.State(), "content");
}

TEST(UIDebugToggle, AuthoringFollowsLockInEditorAndHideCanBeForced) {
  PanelWorld w(true);  // lockInEditor off: unlocked in the authoring environment
  EXPECT_FALSE(w.toggle->PasswordLocked());
  EXPECT_EQ(w.toggleGroup->alpha, 1.0f);
  w.toggle->forceUnlockHideToggle = true;
  w.toggle->SetEnabled(false);
  EXPECT_EQ(w.toggleGroup->alpha, 0.0f);
  w.TapAfter(1);
  EXPECT_EQ(w.State(), "content");
}

TEST(UIDebugToggle, HoldingTheHoldButtonOpensThePanel) {
  PanelWorld w;
  const engine::ui::PointerEvent press{};
  // Released early: nothing. Held past its duration: the prompt while locked.
  w.hold->OnPress(press);
  w.runtime.RunFrames(5);
  w.hold->OnRelease(press);
  w.runtime.RunFrames(10);
  EXPECT_EQ(w.State(), "closed");
  w.hold->OnPress(press);
  w.runtime.RunFrames(12);
  EXPECT_EQ(w.State(), "password");

  // Unlocked, the same hold opens the content.
  w.input->SetText("mirk");
  w.submit->Click();
  w.toggle->SetEnabled(false);
  w.hold->OnRelease(press);
  w.hold->OnPress(press);
  w.runtime.RunFrames(12);
  EXPECT_EQ(w.State(), "content");
}

}  // namespace
}  // namespace toolkit_tests
