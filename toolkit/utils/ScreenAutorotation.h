#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit {

/// Makes the screen's rotation follow the device's automatic-rotation setting, read through
/// the native bridge each time the application gains focus (the player may have changed it
/// meanwhile): with the setting on, automatic rotation may choose any of the four
/// orientations; with it off, none.
class ScreenAutorotation : public engine::Component {
  ENGINE_TYPE(ScreenAutorotation)

 public:
  void OnAppFocused(bool focused) override;

 private:
  void ToggleAutoRotation();
  bool DeviceAutoRotationIsOn();
};

}  // namespace Varn::LumoToolkit
