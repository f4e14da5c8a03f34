/*
 * Keeps a checkmark visual in step with a boolean, which clicks flip through SetIsOn.
 */
#include "engine/ui/Toggle.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/ui/Visual.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) {
  // Repeating the current value raises nothing.
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowCheckmark();
}

void Toggle::ShowCheckmark() {
  if (Visual* mark = checkmark.TryGet()) mark->SetEnabled(isOn_);
}

void Toggle::OnCreate() {
  Control::OnCreate();
  // A registered isOn can start false without passing through a setter, so the mark is matched
  // here.
  ShowCheckmark();
}

void Toggle::Clicked(const PointerEvent&) {
  SetIsOn(!isOn_);
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Toggle, engine::ui::Control) {
  using engine::ui::Toggle;
  t.Field("isOn", &Toggle::isOn_);
  t.Field("checkmark", &Toggle::checkmark);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Method("SetIsOn", &Toggle::SetIsOn);
}
