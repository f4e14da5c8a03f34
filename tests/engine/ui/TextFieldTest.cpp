/*
 * Drives a text field through scripted pointer and keyboard input and compares its text, its
 * caret, the label it shows through and the callbacks it fires. The fixture builds the field and
 * records the text passed to each callback; a step queues input for the next frame and then runs
 * two. Steps build on one another, since the field keeps its text, caret and focus between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/RichText.h"
#include "engine/ui/RichTextField.h"
#include "tests/engine/ui/UiFixture.h"

using engine::Key;
using engine::Vec2;

namespace {

struct FieldWorld : uitest::UiWorld {
  // The base is built first, so its runtime already exists when input is bound to the new source.
  // The callbacks capture this, so the object must stay where it was constructed.
  FieldWorld()
      : input(runtime.System<engine::InputSystem>().EmplaceSource<engine::ScriptedInputSource>()) {
    engine::ui::Image* background = AddImage("field", Vec2(0), Vec2(600, 100));
    field = background->Owner().Add<engine::ui::RichTextField>();
    auto* label = engine::SceneObject::Create("label", &background->Owner());
    label->Add<engine::ui::Rect>()->SetAnchors(Vec2(0), Vec2(1));
    label->Get<engine::ui::Rect>()->SetSizeBeyondAnchors(Vec2(0));
    text = label->Add<engine::ui::RichText>();
    // Presses should land on the background, whose object holds the field, and not on the label
    // that covers it.
    text->hitTarget = false;
    field->textComponent = text;
    field->onValueChanged.Add([this](std::string s) { changes.push_back(s); });
    field->onEndEdit.Add([this](std::string s) { ended.push_back(s); });
  }
  // One step: typed characters or a key, then two frames.
  void Do(const std::u32string& typed, Key key = Key::NONE) {
    const auto frame = input.NextFrame();
    if (!typed.empty()) input.Type(frame, typed);
    if (key != Key::NONE) {
      // Down and up fall in the same frame, so a step is a single key press, too short to repeat.
      input.KeyDown(frame, key);
      input.KeyUp(frame, key);
    }
    runtime.RunFrames(2);
  }
  engine::ScriptedInputSource& input;
  engine::ui::RichTextField* field = nullptr;
  engine::ui::RichText* text = nullptr;
  std::vector<std::string> changes, ended;
};

}  // namespace

TEST(RichTextField, ATapFocusesAndTypingAndKeysEditAtTheCaret) {
  FieldWorld world;
  world.field->characterLimit = 5;
  world.input.Press(Vec2(540, 960));
  world.input.Release(1);
  world.runtime.RunFrames(2);
  ASSERT_TRUE(world.field->IsFocused());

  struct Step {
    std::u32string typed;
    Key key;
    std::string text;
    int caret;
  };
  const Step steps[] = {
      {U"ab", Key::NONE, "ab", 2},
      {U"", Key::HOME, "ab", 0},
      {U"", Key::BACKSPACE, "ab", 0},  // nothing before the caret
      {U"é", Key::NONE, "éab", 1},
      {U"", Key::RIGHT, "éab", 2},
      {U"", Key::BACKSPACE, "éb", 1},
      {U"", Key::DELETE, "é", 1},
      {U"", Key::DELETE, "é", 1},  // nothing after it
      {U"", Key::LEFT, "é", 0},
      {U"", Key::LEFT, "é", 0},
      {U"", Key::END, "é", 1},
      {U"wxyz!", Key::NONE, "éwxyz", 5},  // the limit keeps five characters
      {U"\t\n", Key::NONE, "éwxyz", 5},   // control characters are not typed
  };
  for (const Step& s : steps) {
    world.Do(s.typed, s.key);
    SCOPED_TRACE(s.text + " " + std::to_string(s.caret));
    EXPECT_EQ(world.field->GetText(), s.text);
    EXPECT_EQ(world.field->CaretIndex(), s.caret);
    EXPECT_EQ(world.text->GetText(), s.text);
  }
  // Each typed character reports by itself, while caret moves and keys that delete nothing report
  // nothing. The refused '!' adds no entry.
  EXPECT_EQ(world.changes,
            (std::vector<std::string>{"a", "ab", "éab", "éb", "é", "éw", "éwx", "éwxy", "éwxyz"}));

  // The caret sits at the end of what is shown, and blinks.
  engine::SceneObject* caret = world.text->Owner().FindChild("Caret");
  ASSERT_NE(caret, nullptr);
  float height = 0;
  const Vec2 end = world.text->CaretLocalPosition(5, height);
  EXPECT_TRUE(uitest::Near(caret->Get<engine::ui::Rect>()->Offset(), end));
  int shownFrames = 0;
  // Sixty frames are one second; the wide bounds ask only that the caret is seen both shown and
  // hidden.
  for (int i = 0; i < 60; ++i) {
    world.runtime.Frame();
    shownFrames += caret->ActiveSelf();
  }
  EXPECT_GT(shownFrames, 10);
  EXPECT_LT(shownFrames, 50);

  world.field->password = true;
  // é takes two bytes in UTF-8, but the mask has one star per character: four here.
  world.Do(U"", Key::BACKSPACE);
  EXPECT_EQ(world.text->GetText(), "****");
  EXPECT_EQ(world.field->GetText(), "éwxy");

  // A held Backspace repeats after half a second: 30 frames in, then one per 3 frames.
  const auto frame = world.input.NextFrame();
  world.input.KeyDown(frame, Key::BACKSPACE);
  // Held for 35 frames, the key deletes on frames 0, 30 and 33, leaving "éwx", "éw" and then "é".
  world.input.KeyUp(frame + 35, Key::BACKSPACE);
  world.runtime.RunFrames(36);
  EXPECT_EQ(world.field->GetText(), "é");
  world.field->SetText("éwxy");

  world.Do(U"", Key::RETURN);
  EXPECT_FALSE(world.field->IsFocused());
  EXPECT_EQ(world.ended, (std::vector<std::string>{"éwxy"}));
  EXPECT_FALSE(caret->ActiveSelf());
  world.Do(U"q");  // no longer focused: typing goes nowhere
  EXPECT_EQ(world.field->GetText(), "éwxy");
}

TEST(RichTextField, APressElsewhereEndsTheEditAndTagsShowAsTyped) {
  FieldWorld world;
  world.field->SetText("<b>x</b>");
  EXPECT_EQ(world.text->GetText(), "<b>x</b>");
  // Three characters for the opening tag, one for x and four for the closing tag make 8.
  EXPECT_EQ(world.text->Layout().Glyphs().size(), 8u);
  world.field->Focus();
  // The field spans 240 to 840 across and 910 to 1010 in height, so this point is outside it.
  world.input.Press(Vec2(100, 100));
  world.input.Release(world.input.NextFrame() + 1);
  world.runtime.RunFrames(3);
  EXPECT_FALSE(world.field->IsFocused());
  EXPECT_EQ(world.ended.size(), 1u);
}
