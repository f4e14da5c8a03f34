#pragma once

#include "engine/assets/BoundEvent.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvent.h"

namespace Varn::LumoToolkit::UI {

/// A button that fires once a press has lasted longer than `holdDuration` seconds of game time.
class UIHoldButton : public engine::Component,
                     public engine::ui::PressHandler,
                     public engine::ui::ReleaseHandler {
  ENGINE_TYPE(UIHoldButton)

 public:
  /// How long the pointer must stay down, seconds.
  float holdDuration = 1.0f;
  /// Raised once per press that lasts long enough.
  engine::BoundEvent<> onHold;

  void OnPress(const engine::ui::PointerEvent& event) override;
  void OnRelease(const engine::ui::PointerEvent& event) override;
  void OnFrame() override;

 private:
  // When the current press began, game seconds; -1 without one.
  float holdTime = -1.0f;
};

}  // namespace Varn::LumoToolkit::UI
