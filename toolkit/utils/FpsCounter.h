#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/ui/TextWrapper.h"

namespace Varn::LumoToolkit {

/// Shows the frame rate, measured over `refreshRate` seconds of real time, as a whole number
/// in a text (through its TextWrapper). Hidden at start unless `startVisible`; it counts only while
/// shown.
class FpsCounter : public engine::Component {
  ENGINE_TYPE(FpsCounter)

 public:
  /// Seconds of real time per measurement.
  float refreshRate = 1.0f;
  /// Where the value is written.
  engine::Ref<TextWrapper> targetText;
  bool startVisible = false;

  /// Shows or hides the counter (its own object).
  void ToggleVisibility();
  /// The last value written, or empty before the first measurement.
  const std::string& LastValue() const { return lastFpsValueStr; }

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  int frameCount = 0;
  float accum = 0.0f;
  std::string lastFpsValueStr;
};

}  // namespace Varn::LumoToolkit
