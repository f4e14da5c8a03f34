#pragma once

#include "engine/math/Math.h"

namespace engine {

/// Receives the physics world's debug lines (the renderer draws them in authoring mode).
class PhysicsDebugDraw {
 public:
  virtual ~PhysicsDebugDraw() = default;
  /// One line between two world points, metres; `colour` is linear RGBA 0–1.
  virtual void Line(Vec3 from, Vec3 to, Colour colour) = 0;
};

}  // namespace engine
