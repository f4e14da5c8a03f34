#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Toggle;
class Visual;
}  // namespace engine::ui

namespace Varn::LumoToolkit {

/// Shows a graphic while the toggle beside it is off.
class UIToggleOffGraphic : public engine::Component {
  ENGINE_TYPE(UIToggleOffGraphic)

 public:
  void OnCreate() override;

 private:
  void OnToggleChanged(bool value);

  engine::Ref<engine::ui::Visual> offGraphic;
  engine::Ref<engine::ui::Toggle> toggle;
};

}  // namespace Varn::LumoToolkit
