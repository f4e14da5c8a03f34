/*
 * Setting a target only records the start time and the number then shown; OnFrame derives each
 * step from those two, so frame rate does not change the pace. Init and the count both write
 * through SetCurrentValue, which formats the number and passes it to the text. The count is idle
 * whenever the current and target values are equal.
 */
#include "toolkit/ui/UIIncrementableCounter.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "toolkit/localization/CompositeFormat.h"
#include "toolkit/localization/LocalizationManager.h"
#include "toolkit/localization/LocalizationUtils.h"

namespace Varn::LumoToolkit::UI {

void UIIncrementableCounter::Init(std::int64_t value) {
  SetCurrentValue(value);
  targetValue = value;
}

void UIIncrementableCounter::SetTargetValue(std::int64_t value) {
  if (value == targetValue) return;
  // The direction is judged against the former target, not the number shown. The opposite trigger
  // is reset first so that a pending one cannot play after a quick change of direction.
  if (engine::Animator* anim = animator.TryGet(); anim && anim->Owner().ActiveSelf()) {
    if (value > targetValue) {
      anim->ResetTrigger("Decrement");
      anim->SetTrigger("Increment");
    } else {
      anim->ResetTrigger("Increment");
      anim->SetTrigger("Decrement");
    }
  }
  targetValue = value;
  lastTargetChangeTime = GetClock().RealNow();
  // A change in mid-count starts from the number now shown, so the display does not jump, and the
  // delay runs again.
  lastTargetChangeValue = currentValue;
}

void UIIncrementableCounter::OnFrame() {
  if (targetValue == currentValue) return;
  const double elapsed = GetClock().RealNow() - lastTargetChangeTime;
  // Ending here writes the exact target, free of float rounding. It also keeps a zero incDuration
  // away from the division below, since the time is then either past the end or within the delay.
  if (elapsed >= static_cast<double>(delay) + incDuration) {
    SetCurrentValue(targetValue);
    return;
  }
  if (elapsed < delay) return;
  // From 10 to 20 with delay 0.5 and incDuration 1, an elapsed time of 1.0 gives p = 0.5 and shows
  // 15.
  const float p = std::clamp(static_cast<float>((elapsed - delay) / incDuration), 0.0f, 1.0f);
  const float from = static_cast<float>(lastTargetChangeValue);
  const float to = static_cast<float>(targetValue);
  // Float steps may round past either end (counts near the 64-bit limits): stay between them.
  const double step = from + (to - from) * p;
  const std::int64_t low = std::min(lastTargetChangeValue, targetValue);
  const std::int64_t high = std::max(lastTargetChangeValue, targetValue);
  // Comparing before the cast keeps out doubles too large for 64 bits. Float rounding matters far
  // sooner: 16777217 becomes 16777216 as a float, and the low bound restores it. Other steps drop
  // their fraction.
  SetCurrentValue(step >= static_cast<double>(high)  ? high
                  : step <= static_cast<double>(low) ? low
                                                     : static_cast<std::int64_t>(step));
}

void UIIncrementableCounter::SetCurrentValue(std::int64_t value) {
  currentValue = value;
  shown_.clear();
  if (strFormat.empty()) {
    fmt::format_to(std::back_inserter(shown_), "{}", value);
  } else {
    std::string localizedFormat;
    if (localized) {
      using Localization::LocalizationManager;
      const auto& manager = LocalizationManager::Instance();
      // Looked up on every write, so the next number shown follows a locale change; a value at
      // rest is not rewritten by this class.
      localizedFormat = Localization::LocalizationUtils::Localize(
          manager ? manager->CurrentLocale() : engine::Ref<Localization::LocaleDef>(), strFormat);
    }
    const std::string& format = localized ? localizedFormat : strFormat;
    std::string reason;
    if (!Localization::CompositeFormat::TryFormat(format, fmt::make_format_args(value), shown_,
                                                  reason))
      ShowBadFormat(format, reason);
  }
  if (TextWrapper* wrapper = text.TryGet()) wrapper->SetText(shown_);
}

void UIIncrementableCounter::ShowBadFormat(const std::string& format, const std::string& reason) {
  shown_.clear();
  shown_ += '#';
  shown_ += strFormat;
  shown_ += '#';
  // A running count gets here every frame, so a repeated format is not logged again. Only the last
  // one is remembered: two faulty formats that alternate warn each time.
  if (format == badFormat_) return;
  badFormat_ = format;
  engine::Log::Warning(
      localized
          ? fmt::format("The text '{}' of locale key {} cannot show the counter's number: {}",
                        format, strFormat, reason)
          : fmt::format("The format '{}' cannot show the counter's number: {}", format, reason),
      this);
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIIncrementableCounter, engine::Component) {
  using Varn::LumoToolkit::UI::UIIncrementableCounter;
  t.Field("delay", &UIIncrementableCounter::delay);
  t.Field("incDuration", &UIIncrementableCounter::incDuration);
  t.Field("animator", &UIIncrementableCounter::animator);
  t.Field("text", &UIIncrementableCounter::text);
  t.Field("localized", &UIIncrementableCounter::localized);
  t.Field("strFormat", &UIIncrementableCounter::strFormat);
}
