/*
 * Computes the axis-aligned bounds that enclose a placed shape.
 */
#include "engine/physics/WorldShape.h"

#include <cmath>

namespace engine {

Aabb WorldShape::Bounds() const {
  switch (kind) {
    case ShapeKind::SPHERE:
      return {center - Vec3(radius), center + Vec3(radius)};
    case ShapeKind::CAPSULE:
      return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
    case ShapeKind::BOX: {
      // Each rotated axis adds its absolute share: a unit-half-extent box turned 45 degrees about
      // Z reaches 0.707 + 0.707 = 1.414 along X.
      const Vec3 extent = glm::abs(axes[0]) * halfExtents.x + glm::abs(axes[1]) * halfExtents.y +
                          glm::abs(axes[2]) * halfExtents.z;
      return {center - extent, center + extent};
    }
  }
  return {center, center};
}

}  // namespace engine
