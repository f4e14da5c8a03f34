#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"

namespace Varn::LumoToolkit::UI {

/// Orientation of a gauge; the gauge itself picks its axes with its `x` and `y` flags.
enum class GaugeDirection : int { HORIZONTAL = 0, VERTICAL = 1 };

/// A fill level 0–1 within numbered levels that moves towards its target at fixed speeds (fill
/// per second of scaled time), sweeping through full or empty when the level changes. Shows
/// the fill as a rect's upper anchor and an image's fill amount.
class UIIncrementableGauge : public engine::Component {
  ENGINE_TYPE(UIIncrementableGauge)

 public:
  /// Optional; its upper anchor follows the fill on the chosen axes.
  engine::Ref<engine::ui::Rect> gaugeRect;

  /// The fill shown, as last given (not clamped).
  float CurrentValue() const { return currentValue; }
  int CurrentLevel() const { return currentLevel; }

  /// Aims at `value` (clamped to 0–1) in `level`.
  void SetTargetValue(float value, int level);
  /// Jumps to `value` (not clamped) in `level`, shown at once.
  void QuickResetToLevel(int level, float value);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void SetRawValue(float value);
  bool IncValueToTarget(float target, float speed);
  void LevelTransition(bool smooth, int deltaLevel, float target, float afterValue);

  float incSpeed = 1.0f;
  float decSpeed = 1.0f;
  float levelincSpeed = 1.0f;
  engine::Ref<engine::ui::Image> gaugeImage;
  float imageMaxFillRatio = 1.0f;
  bool x = false;
  bool y = false;
  bool smoothLevelUp = false;
  bool smoothLevelDown = false;
  int currentLevel = 0;
  int targetLevel = 0;
  float currentValue = 0.0f;
  float targetValue = 0.0f;
};

}  // namespace Varn::LumoToolkit::UI
