/*
 * Checks a frame rate counter that writes its reading to a text about once a second. Make builds
 * the canvas, text, wrapper and counter on the fixture's runtime, whose frames last 1/60 s, so 59
 * frames fall just short of a second and 61 go just past it.
 */
#include "toolkit/utils/FpsCounter.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "toolkit/ui/TextWrapper.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::FpsCounter;

class FpsCounterTest : public ::testing::Test {
 protected:
  FpsCounter* Make(bool startVisible) {
    auto* canvas = engine::SceneObject::Create("UI");
    canvas->Add<engine::ui::Canvas>();
    auto* object = engine::SceneObject::Create("Fps", canvas);
    text = object->Add<engine::ui::Text>();
    auto* counter = object->Add<FpsCounter>();
    counter->targetText = object->Add<Varn::LumoToolkit::TextWrapper>();
    counter->startVisible = startVisible;
    return counter;
  }

  engine::Runtime runtime;
  engine::ui::Text* text = nullptr;
};

TEST_F(FpsCounterTest, ShowsTheRateOnceASecondOfRealTime) {
  Make(true);
  // With game time stopped, a reading can only come from real time.
  runtime.GetClock().scale = 0.0f;
  runtime.RunFrames(59);
  EXPECT_EQ(text->GetText(), "");
  runtime.RunFrames(2);  // past a second
  EXPECT_EQ(text->GetText(), "60");
  // The next reading is "60" again, so the text is emptied to make the second write visible.
  text->SetText("");
  runtime.RunFrames(59);
  EXPECT_EQ(text->GetText(), "");
  runtime.RunFrames(2);
  EXPECT_EQ(text->GetText(), "60");
}

TEST_F(FpsCounterTest, HiddenAtStartUnlessAskedAndCountsOnlyWhileShown) {
  FpsCounter* counter = Make(false);
  runtime.Frame();
  EXPECT_FALSE(counter->Owner().ActiveSelf());
  // Two seconds pass while the counter is hidden, and no reading is made until it is shown.
  runtime.RunFrames(120);
  EXPECT_EQ(counter->LastValue(), "");
  counter->ToggleVisibility();
  runtime.RunFrames(61);
  EXPECT_EQ(counter->LastValue(), "60");
}

}  // namespace
}  // namespace toolkit_tests
