#pragma once

#include "engine/math/Math.h"
#include "engine/physics/WorldShape.h"

namespace engine {

class PhysicsDebugDraw;

/// Outlines of world shapes as lines: a box's edges, a sphere's three great circles, a
/// capsule's end circles, sides and caps.
class ShapeWireframe {
 public:
  /// Sends the outline of `shape` to `draw` in `colour`.
  static void Draw(const WorldShape& shape, Colour colour, PhysicsDebugDraw& draw);
};

}  // namespace engine
