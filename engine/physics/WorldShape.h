#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace engine {

/// The kinds of collider shape.
enum class ShapeKind : std::uint8_t { SPHERE, CAPSULE, BOX };

/// Axis-aligned box in world metres.
struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  /// Whether the two boxes share a point.
  bool Overlaps(const Aabb& other) const {
    return min.x <= other.max.x && max.x >= other.min.x && min.y <= other.max.y &&
           max.y >= other.min.y && min.z <= other.max.z && max.z >= other.min.z;
  }
};

/// A collider's shape as placed in the world: metres, scale already applied.
struct WorldShape {
  ShapeKind kind = ShapeKind::SPHERE;
  /// Sphere and box centre; capsule midpoint.
  Vec3 center{0.0f};
  /// Box axes as unit columns (the box's world rotation).
  glm::mat3 axes{1.0f};
  /// Box half extents along `axes`.
  Vec3 halfExtents{0.0f};
  /// Capsule segment ends (the centres of its end spheres).
  Vec3 a{0.0f};
  Vec3 b{0.0f};
  /// Sphere and capsule radius.
  float radius = 0.0f;

  /// The smallest axis-aligned box holding the shape.
  Aabb Bounds() const;
};

}  // namespace engine
