/*
 * Keeps pressed and hovered flags from pointer events and tints a visual to match the resulting
 * state. The press and hover handlers only set flags; OnFrame then notices that Wanted differs
 * from the fade's goal and starts a new fade. SnapTint skips the fade on creation and disabling.
 */
#include "engine/ui/Control.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Group.h"
#include "engine/ui/Visual.h"

namespace engine::ui {

bool Control::IsInteractable() const {
  return interactable && Group::Resolve(Owner()).interactable;
}

Visual* Control::Target() const {
  if (Visual* v = targetVisual.TryGet()) return v;
  return Owner().Get<Visual>();
}

Colour Control::Wanted() const {
  if (!IsInteractable()) return disabledColor;
  return IsPressed() ? pressedColor : normalColor;
}

void Control::SnapTint() {
  fadeTo_ = Wanted();
  if (Visual* target = Target()) target->SetTint(fadeTo_);
}

void Control::OnCreate() {
  SnapTint();
}

void Control::OnFrame() {
  Visual* target = Target();
  if (!target) return;
  const Colour wanted = Wanted();
  // A new fade starts from the tint shown now, so a change halfway through another fade causes no
  // jump.
  if (wanted != fadeTo_) {
    fadeFrom_ = target->Tint();
    fadeTo_ = wanted;
    fadeElapsed_ = 0.0f;
  }
  if (target->Tint() == wanted) return;
  fadeElapsed_ += GetClock().RealDelta();
  // With fadeDuration 0.1 and 0.025 s elapsed, t is 0.25. At 1 the exact colour is set, so the
  // equality test above ends the fade.
  const float t = fadeDuration <= 0.0f ? 1.0f : std::min(1.0f, fadeElapsed_ / fadeDuration);
  target->SetTint(t >= 1.0f ? wanted : fadeFrom_ + (wanted - fadeFrom_) * t);
}

void Control::OnDisabled() {
  pressed_ = hovered_ = false;
  SnapTint();
}

void Control::OnPress(const PointerEvent&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  // Set here too, so IsPressed holds even without an earlier enter event.
  hovered_ = true;
}

void Control::OnRelease(const PointerEvent&) {
  pressed_ = false;
}

void Control::OnClick(const PointerEvent& event) {
  if (IsInteractable()) Clicked(event);
}

void Control::OnPointerEnter(const PointerEvent&) {
  hovered_ = true;
}

void Control::OnPointerExit(const PointerEvent&) {
  hovered_ = false;
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Control, engine::Component) {
  using engine::ui::Control;
  t.Field("interactable", &Control::interactable);
  t.Field("targetVisual", &Control::targetVisual);
  t.Field("normalColor", &Control::normalColor);
  t.Field("pressedColor", &Control::pressedColor);
  t.Field("disabledColor", &Control::disabledColor);
  t.Field("fadeDuration", &Control::fadeDuration);
}
