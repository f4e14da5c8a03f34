#pragma once

#include <string_view>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

namespace Varn::LumoToolkit {

/// On the main camera: receives the camera triggers of the effects played.
class FXCamAnimator : public engine::Component {
  ENGINE_TYPE(FXCamAnimator)

 public:
  /// Sets `trigger` on the camera's animator.
  void Trigger(std::string_view trigger);

 private:
  engine::Ref<engine::Animator> animator;
};

}  // namespace Varn::LumoToolkit
