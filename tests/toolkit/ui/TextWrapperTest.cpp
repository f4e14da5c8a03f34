/*
 * Checks which text components a wrapper writes to. With its automatic search on, the wrapper
 * collects the active texts at and below its object once, on creation, and SetText later writes to
 * that fixed list. With the search off, it writes only to the texts it was given.
 */
#include "toolkit/ui/TextWrapper.h"

#include <gtest/gtest.h>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::TextWrapper;

TEST(TextWrapper, WritesEveryTextActiveWhenItFirstRan) {
  engine::Runtime runtime;
  // Starts inactive so that all the texts are in place before the wrapper's look-up runs.
  auto* root = engine::SceneObject::Create("Label", nullptr, false);
  root->Add<engine::ui::Canvas>();
  auto* plain = root->Add<engine::ui::Text>();
  auto* rich = engine::SceneObject::Create("Shadow", root)->Add<engine::ui::RichText>();
  auto* hiddenObject = engine::SceneObject::Create("Hidden", root, false);
  auto* hidden = hiddenObject->Add<engine::ui::Text>();
  auto* wrapper = root->Add<TextWrapper>();
  root->SetActive(true);  // creation runs the look-up

  // This text is created, and the hidden one switched on, after the look-up, so neither is in the
  // lists and both stay empty.
  auto* late = engine::SceneObject::Create("Late", root)->Add<engine::ui::Text>();
  hiddenObject->SetActive(true);
  wrapper->SetText("LEVEL 3");

  EXPECT_EQ(wrapper->Text(), "LEVEL 3");
  EXPECT_EQ(plain->GetText(), "LEVEL 3");
  EXPECT_EQ(rich->GetText(), "LEVEL 3");
  EXPECT_EQ(hidden->GetText(), "");
  EXPECT_EQ(late->GetText(), "");
  // A rich text is a kind of plain text but is listed, and written, once.
  EXPECT_EQ(wrapper->uiTexts.size(), 1u);
  EXPECT_EQ(wrapper->tmTexts.size(), 1u);
}

TEST(TextWrapper, WithoutAutoFindWritesTheAuthoredTexts) {
  engine::Runtime runtime;
  auto* root = engine::SceneObject::Create("Label", nullptr, false);
  auto* below = engine::SceneObject::Create("Below", root)->Add<engine::ui::Text>();
  auto* elsewhere = engine::SceneObject::Create("Elsewhere")->Add<engine::ui::Text>();
  auto* wrapper = root->Add<TextWrapper>();
  // The listed text lies outside the wrapper's hierarchy and the unlisted one inside it, so only
  // the list can explain which is written.
  wrapper->uiTexts = {elsewhere};
  // The switch is private: turn it off through the field table, as a scene file would.
  const auto* info = engine::TypeRegistry::Instance().Find<TextWrapper>();
  ASSERT_NE(info, nullptr);
  info->FindField("autoFind")->As<bool>(wrapper) = false;
  // The switch has to be off before this line, as activation is when the search would run.
  root->SetActive(true);
  wrapper->SetText("9");
  EXPECT_EQ(elsewhere->GetText(), "9");
  EXPECT_EQ(below->GetText(), "");
}

}  // namespace
}  // namespace toolkit_tests
