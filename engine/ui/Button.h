#pragma once

#include "engine/assets/BoundEvent.h"
#include "engine/ui/Control.h"

namespace engine::ui {

/// A control that raises `onClick` when clicked while interactable; scene files bind it to
/// methods (`{"target": {"ref": 3}, "method": "StartGame"}`).
class Button final : public Control {
  ENGINE_TYPE(Button)

 public:
  BoundEvent<> onClick;

  /// Raises onClick as a click would, if interactable.
  void Click();

 protected:
  void Clicked(const PointerEvent& event) override;
};

}  // namespace engine::ui
