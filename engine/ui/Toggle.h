#pragma once

#include "engine/assets/BoundEvent.h"
#include "engine/ui/Control.h"

namespace engine::ui {

/// An on / off control: a click flips it; `checkmark` is enabled exactly while it is on;
/// `onValueChanged` gets the new value on every change.
class Toggle final : public Control {
  ENGINE_TYPE(Toggle)

 public:
  /// Shown while on.
  Ref<Visual> checkmark;
  BoundEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  /// Sets the value; onValueChanged follows when it changed.
  void SetIsOn(bool on);
  /// Sets the value without raising onValueChanged.
  void SetIsOnWithoutNotify(bool on);

  void OnCreate() override;

 protected:
  void Clicked(const PointerEvent& event) override;

 private:
  void ShowCheckmark();
  bool isOn_ = true;
};

}  // namespace engine::ui
