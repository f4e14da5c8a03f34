/*
 * Setters record a target fill and level, and OnFrame moves one step towards them: levels first,
 * then the fill within the level. SetRawValue is the single place that stores the fill and updates
 * the rect and image. Arrival snaps to the exact target, which lets OnFrame test for rest with
 * plain equality.
 */
#include "toolkit/ui/UIIncrementableGauge.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Clock.h"

namespace Varn::LumoToolkit::UI {

void UIIncrementableGauge::OnCreate() {
  currentLevel = 0;
  currentValue = 0.0f;
  targetValue = 0.0f;
  SetRawValue(0.0f);
}

void UIIncrementableGauge::SetTargetValue(float value, int level) {
  if (value == targetValue && level == targetLevel) return;
  targetValue = std::clamp(value, 0.0f, 1.0f);
  targetLevel = level;
}

void UIIncrementableGauge::QuickResetToLevel(int level, float value) {
  targetValue = value;
  currentLevel = level;
  // Matching both levels and both fills leaves OnFrame nothing to do, so no sweep follows the
  // jump.
  targetLevel = level;
  SetRawValue(value);
}

void UIIncrementableGauge::SetRawValue(float value) {
  currentValue = value;
  // Only the display is clamped; currentValue keeps the raw number, and later steps start from it.
  const float v = std::clamp(value, 0.0f, 1.0f);
  if (engine::ui::Rect* rect = gaugeRect.TryGet()) {
    engine::Vec2 anchor = rect->AnchorMax();
    if (x) anchor.x = v;
    if (y) anchor.y = v;
    rect->SetAnchorMax(anchor);
  }
  // With imageMaxFillRatio 0.75, a fill of 0.5 gives an amount of 0.375, for art whose full state
  // is less than the whole image.
  if (engine::ui::Image* image = gaugeImage.TryGet()) image->fillAmount = v * imageMaxFillRatio;
}

bool UIIncrementableGauge::IncValueToTarget(float target, float speed) {
  const float sign = target - currentValue >= 0.0f ? 1.0f : -1.0f;
  const float next = currentValue + sign * GetClock().Delta() * speed;
  // The step may overshoot, so it is cut at the target: 0.95 plus 0.1 towards 1 becomes exactly 1.
  // Returns true on arrival.
  if ((sign > 0.0f && next >= target) || (sign < 0.0f && next <= target)) {
    SetRawValue(target);
    return true;
  }
  SetRawValue(next);
  return false;
}

void UIIncrementableGauge::LevelTransition(bool smooth, int deltaLevel, float target,
                                           float afterValue) {
  // Without smoothing, each frame crosses one level and shows the final fill at once, so going
  // from level 1 to 3 takes two frames.
  if (!smooth) {
    currentLevel += deltaLevel;
    SetRawValue(targetValue);
    return;
  }
  if (IncValueToTarget(target, levelincSpeed)) {
    currentLevel += deltaLevel;
    // The fill restarts at the opposite end of the new level. Going from 0.7 in level 1 to 0.3 in
    // level 2 rises to 1, drops to 0, then rises to 0.3.
    SetRawValue(afterValue);
  }
}

void UIIncrementableGauge::OnFrame() {
  if (currentLevel == targetLevel) {
    if (currentValue == targetValue) return;
    IncValueToTarget(targetValue, currentValue < targetValue ? incSpeed : decSpeed);
  } else if (targetLevel > currentLevel) {
    LevelTransition(smoothLevelUp, +1, 1.0f, 0.0f);
  } else {
    LevelTransition(smoothLevelDown, -1, 0.0f, 1.0f);
  }
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIIncrementableGauge, engine::Component) {
  using Varn::LumoToolkit::UI::UIIncrementableGauge;
  t.Field("incSpeed", &UIIncrementableGauge::incSpeed);
  t.Field("decSpeed", &UIIncrementableGauge::decSpeed);
  t.Field("levelincSpeed", &UIIncrementableGauge::levelincSpeed);
  t.Field("gaugeRect", &UIIncrementableGauge::gaugeRect);
  t.Field("gaugeImage", &UIIncrementableGauge::gaugeImage);
  t.Field("imageMaxFillRatio", &UIIncrementableGauge::imageMaxFillRatio);
  t.Field("x", &UIIncrementableGauge::x);
  t.Field("y", &UIIncrementableGauge::y);
  t.Field("smoothLevelUp", &UIIncrementableGauge::smoothLevelUp);
  t.Field("smoothLevelDown", &UIIncrementableGauge::smoothLevelDown);
}
