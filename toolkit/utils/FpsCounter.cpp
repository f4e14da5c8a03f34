/*
 * Gathers frames and real time until more than refreshRate seconds have passed, then writes the
 * rounded average and starts over. Visibility is the active state of its own object, so hiding the
 * counter also halts the counting, and a half-finished measurement carries on when it is shown
 * again. A content check reports counters whose text was never set.
 */
#include "toolkit/utils/FpsCounter.h"

#include "engine/assets/TypeRegistry.h"

#include <charconv>
#include <cmath>

#include "engine/assets/ContentChecks.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace Varn::LumoToolkit {

void FpsCounter::ToggleVisibility() {
  Owner().SetActive(!Owner().ActiveSelf());
}

void FpsCounter::OnStart() {
  frameCount = 0;
  accum = 0.0f;
  if (!startVisible) Owner().SetActive(false);
}

void FpsCounter::OnFrame() {
  ++frameCount;
  accum += GetClock().RealDelta();
  if (accum <= refreshRate) return;
  // An average over the whole window, not the last frame: 61 frames in 1.01 seconds give 60.4,
  // shown as 60.
  const float fps = static_cast<float>(frameCount) / accum;
  // Written in place: a measurement allocates nothing once the string has room.
  char digits[16];
  // to_chars writes no terminator, so the end pointer marks the length.
  const auto end = std::to_chars(digits, digits + sizeof digits, std::lround(fps)).ptr;
  lastFpsValueStr.assign(digits, end);
  frameCount = 0;
  accum = 0.0f;
  if (TextWrapper* text = targetText.TryGet()) text->SetText(lastFpsValueStr);
}

namespace {

// Initialising this constant is what registers the check; its value is not read here.
const bool kFpsCounterChecked = engine::ContentChecks::Add<FpsCounter>(
    [](const FpsCounter& counter, engine::CheckReport& report) {
      if (!counter.targetText.IsSet())
        report.Add("/targetText", "an FpsCounter needs a text to show the frame rate in");
    });

}  // namespace
}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::FpsCounter, engine::Component) {
  using Varn::LumoToolkit::FpsCounter;
  t.Field("refreshRate", &FpsCounter::refreshRate);
  t.Field("targetText", &FpsCounter::targetText);
  t.Field("startVisible", &FpsCounter::startVisible);
  t.Method("ToggleVisibility", &FpsCounter::ToggleVisibility);
}
