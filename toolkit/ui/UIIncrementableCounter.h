#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ui/TextWrapper.h"

namespace Varn::LumoToolkit::UI {

/// Shows a whole number and counts to each new target over `incDuration` after `delay`, in
/// unscaled time (pausing the game does not stop it), firing "Increment" or "Decrement" on
/// its animator. The number is written through `strFormat` (`{0}` is the value), or through
/// the localised text of that key with `localized`. A format that cannot show the number
/// shows the key between hash signs ("#common.level#") with one warning per faulty text.
class UIIncrementableCounter : public engine::Component {
  ENGINE_TYPE(UIIncrementableCounter)

 public:
  /// Seconds after a target change before the count starts.
  float delay = 0.0f;
  /// Seconds the count takes.
  float incDuration = 0.1f;
  /// Optional; receives "Increment" and "Decrement".
  engine::Ref<engine::Animator> animator;
  /// Optional; where the number goes.
  engine::Ref<TextWrapper> text;
  /// `strFormat` is a localisation key whose text is the format.
  bool localized = false;
  /// Composite format of the value (`{0}`); empty writes the plain number.
  std::string strFormat;

  /// The value shown.
  std::int64_t CurrentValue() const { return currentValue; }
  /// The value counted to.
  std::int64_t TargetValue() const { return targetValue; }

  /// Shows `value` at once and makes it the target: no trigger, no count.
  void Init(std::int64_t value);
  /// Counts from the value shown to `value`; the current target does nothing.
  void SetTargetValue(std::int64_t value);

 protected:
  void OnFrame() override;

 private:
  void SetCurrentValue(std::int64_t value);
  void ShowBadFormat(const std::string& format, const std::string& reason);

  std::int64_t targetValue = 0;
  std::int64_t currentValue = 0;
  double lastTargetChangeTime = 0.0;
  std::int64_t lastTargetChangeValue = 0;
  std::string shown_;      // reused text buffer
  std::string badFormat_;  // the last format warned about
};

}  // namespace Varn::LumoToolkit::UI
