/*
 * Drives a number counter frame by frame and checks the values it shows, the animator triggers it
 * sets and the text it writes. Each test builds a small world with a label, a wrapper around it,
 * an animator and the counter, sets a target and then steps the runtime at 0.05 s a frame. With
 * the count set to last one second, a full count takes 20 frames, and the frame numbers in the
 * tests follow from that. The last tests look at formatting, both from the counter's own format
 * and from a localised text found by key.
 */
#include "toolkit/ui/UIIncrementableCounter.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "toolkit/localization/LocalizationManager.h"

namespace toolkit_tests {
namespace {

using Varn::LumoToolkit::TextWrapper;
using Varn::LumoToolkit::UI::UIIncrementableCounter;

// No transition uses the two triggers, so once set they stay set and a test can read them
// afterwards.
constexpr const char* kCounterAnimator = R"({
  "parameters": [{"name": "Increment", "kind": "trigger"}, {"name": "Decrement", "kind": "trigger"}],
  "layers": [{"name": "Base", "defaultState": "Idle", "states": [{"name": "Idle", "clip": "Idle"}]}],
  "clips": [{"name": "Idle", "length": 1}]
})";

// A counter writing to a plain text, with an animator on a child; frames of 0.05 s.
struct CounterWorld {
  engine::Runtime runtime{engine::RuntimeOptions{0.05}};
  std::unique_ptr<engine::AnimatorController> controller;
  UIIncrementableCounter* counter = nullptr;
  engine::ui::Text* label = nullptr;
  engine::Animator* animator = nullptr;

  CounterWorld() {
    std::vector<engine::Problem> problems;
    controller =
        engine::AnimatorController::FromText(kCounterAnimator, problems, "c.animator.json");
    auto* object = engine::SceneObject::Create("Counter");
    label = object->Add<engine::ui::Text>();
    // The label is added first because the object is already active, and the wrapper looks for its
    // texts when it is created.
    auto* wrapper = object->Add<TextWrapper>();
    animator = engine::SceneObject::Create("Pop", object)->Add<engine::Animator>();
    animator->SetController(controller.get());
    counter = object->Add<UIIncrementableCounter>();
    counter->text = wrapper;
    counter->animator = animator;
    counter->incDuration = 1.0f;
  }

  bool Set(const char* trigger) const {
    return animator->IsTriggerSet(engine::Animator::Hash(trigger));
  }

  // The value shown after each frame until the count ends (at most `limit` frames).
  std::vector<std::int64_t> Count(int limit = 100) {
    std::vector<std::int64_t> seen;
    // The check comes before the frame, so a count that has already ended gives an empty list. The
    // limit keeps a counter that never arrives from hanging the test.
    for (int i = 0; i < limit && counter->CurrentValue() != counter->TargetValue(); ++i) {
      runtime.Frame();
      seen.push_back(counter->CurrentValue());
    }
    return seen;
  }
};

TEST(UIIncrementableCounter, CountsUpByTruncationAndEndsOnTheTarget) {
  CounterWorld w;
  w.runtime.Frame();
  w.counter->Init(0);
  w.counter->SetTargetValue(10);
  EXPECT_TRUE(w.Set("Increment"));
  const auto seen = w.Count();
  ASSERT_EQ(seen.size(), 20u);  // one second of 0.05 s frames
  EXPECT_EQ(seen[0], 0);        // the first tenth of a second shows 0
  // Leaves out the last frame: until then the value may stand still but not drop, and it may not
  // reach 10 early. At 0.95 s, for example, 9.5 is cut to 9.
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) {
    EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_LT(seen[i], 10);
  }
  EXPECT_EQ(seen.back(), 10);
  EXPECT_EQ(w.label->GetText(), "10");
}

TEST(UIIncrementableCounter, CountsDownShowingTheLowerValueAtOnce) {
  CounterWorld w;
  w.runtime.Frame();
  w.counter->Init(10);
  w.counter->SetTargetValue(0);
  EXPECT_TRUE(w.Set("Decrement"));
  EXPECT_FALSE(w.Set("Increment"));
  const auto seen = w.Count();
  // One frame is a twentieth of the way, so 10 has fallen to 9.5, which is shown as 9.
  EXPECT_EQ(seen.front(), 9);
  // Counting stops at the first value equal to the target, so 0 can appear only once, at the end.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 0), 1);
  EXPECT_EQ(seen.back(), 0);
}

TEST(UIIncrementableCounter, CountsInRealTimeWhileTheGameIsPaused) {
  CounterWorld w;
  w.counter->delay = 0.5f;
  w.runtime.Frame();
  w.runtime.GetClock().scale = 0.0f;
  w.counter->SetTargetValue(40);
  w.runtime.RunFrames(10);  // the delay
  EXPECT_EQ(w.counter->CurrentValue(), 0);
  // One second of counting is 20 frames, and one more leaves room for rounding at the end of the
  // delay.
  w.runtime.RunFrames(21);
  EXPECT_EQ(w.counter->CurrentValue(), 40);
  EXPECT_EQ(w.label->GetText(), "40");
}

TEST(UIIncrementableCounter, TheSameTargetNeitherTriggersNorRestarts) {
  CounterWorld w;
  w.runtime.Frame();
  w.counter->SetTargetValue(10);
  w.runtime.RunFrames(10);
  const std::int64_t halfway = w.counter->CurrentValue();
  // Cleared by hand, so that finding it set below could only come from the second call.
  w.animator->ResetTrigger("Increment");
  w.counter->SetTargetValue(10);
  EXPECT_FALSE(w.Set("Increment"));
  w.runtime.Frame();
  EXPECT_GE(w.counter->CurrentValue(), halfway);
  EXPECT_EQ(w.Count().back(), 10);
  // One frame before the count and 20 for it make 21. A restart after frame 11 would end near 31,
  // so a limit of 24 tells the two apart.
  EXPECT_LE(w.runtime.GetClock().Frame(), 24);  // finished on the first count's schedule
}

TEST(UIIncrementableCounter, AnInactiveAnimatorStillCountsWithoutTriggers) {
  CounterWorld w;
  // Only the animator's child object is switched off; the counter's own object stays active and
  // goes on counting.
  w.animator->Owner().SetActive(false);
  w.runtime.Frame();
  w.counter->SetTargetValue(3);
  EXPECT_FALSE(w.Set("Increment"));
  EXPECT_EQ(w.Count().back(), 3);
}

TEST(UIIncrementableCounter, WritesThroughItsFormatOrTheLocalisedOne) {
  CounterWorld w;
  w.counter->strFormat = "{0} pts";
  // Init writes the text at once, so no frame is needed before reading the label.
  w.counter->Init(12);
  EXPECT_EQ(w.label->GetText(), "12 pts");

  Varn::LumoToolkit::Localization::LocaleDef fr;
  fr.language = engine::DeviceLanguage::French;
  fr.keys.Add("common.level", "NIVEAU {0}");
  Varn::LumoToolkit::Localization::LocalesList list;
  list.locales = {&fr};
  // Kept inactive until the list of locales is assigned, so the manager does not wake up without
  // it.
  auto* holder = engine::SceneObject::Create("Localization", nullptr, false);
  auto* manager = holder->Add<Varn::LumoToolkit::Localization::LocalizationManager>();
  manager->localesList = &list;
  holder->SetActive(true);
  manager->SetLanguage(engine::DeviceLanguage::French);
  w.counter->localized = true;
  // With localized on, this is a key to look up, and the text found for it is the format.
  w.counter->strFormat = "common.level";
  w.counter->Init(7);
  EXPECT_EQ(w.label->GetText(), "NIVEAU 7");
}

// A format the number cannot go through (a typo in a locale, a width that would take gigabytes)
// shows the key's marker and logs one warning, however often the counter writes.
TEST(UIIncrementableCounter, ABadFormatShowsTheMarkerAndWarnsOnce) {
  struct Case {
    const char* format;
    bool localized;
    const char* shown;
  };
  // The formats fail in different ways: an argument that does not exist, an index that is not a
  // plain number, a missing brace, a huge width, a width taken from the number itself and a string
  // type for an integer. The last case is a sound key whose English text is the bad format, and
  // the marker shows the key, not that text.
  const Case cases[] = {
      {"LEVEL {1}", false, "#LEVEL {1}#"},      {"{0x10}", false, "#{0x10}#"},
      {"LEVEL {0", false, "#LEVEL {0#"},        {"{0:>1000000000}", false, "#{0:>1000000000}#"},
      {"{0:{0}}", false, "#{0:{0}}#"},          {"{0:s}", false, "#{0:s}#"},
      {"common.level", true, "#common.level#"},
  };
  Varn::LumoToolkit::Localization::LocaleDef en;
  en.keys.Add("common.level", "LEVEL {1}");
  Varn::LumoToolkit::Localization::LocalesList list;
  list.locales = {&en};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // A new world for each case gives each one a counter that has not warned yet.
    CounterWorld w;
    auto* holder = engine::SceneObject::Create("Localization", nullptr, false);
    auto* manager = holder->Add<Varn::LumoToolkit::Localization::LocalizationManager>();
    manager->localesList = &list;
    holder->SetActive(true);
    manager->SetLanguage(engine::DeviceLanguage::English);
    w.counter->strFormat = c.format;
    w.counter->localized = c.localized;
    // The capture starts after the set-up, so only warnings from the counter's frames and writes
    // are counted.
    engine::LogCapture log(true);
    w.runtime.Frame();
    w.counter->Init(3);
    EXPECT_EQ(w.label->GetText(), c.shown);
    w.counter->SetTargetValue(9);
    // Runs the whole count so that the counter gets many chances to write, and the warning total
    // below still has to be one.
    w.Count();
    EXPECT_EQ(w.label->GetText(), c.shown);
    EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.HasContaining(engine::LogLevel::Warning, c.format));
  }
}

}  // namespace
}  // namespace toolkit_tests
