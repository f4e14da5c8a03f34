#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
}

/// The camera rig: copies the followed transform's world position and rotation after every
/// frame's updates, with no smoothing. The camera sits below it in the scene.
class CamController : public engine::Component {
 public:
  /// The transform copied, the player rig's; may be empty.
  engine::Ref<engine::Transform> followTarget;

  /// Follows `target` from now on and moves to its position at once.
  void Setup(engine::Transform* target);

  void OnAfterFrame() override;
};
