#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit {

/// Gives its object the main camera's world rotation every frame, so a flat object keeps facing
/// the viewer.
class FacingCamera : public engine::Component {
 public:
  void OnFrame() override;
};

}  // namespace Varn::LumoToolkit
