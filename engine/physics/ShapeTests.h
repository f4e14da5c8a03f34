#pragma once

#include "engine/math/Math.h"
#include "engine/physics/WorldShape.h"

namespace engine {

/// Where a cast first touched a shape.
struct CastContact {
  float distance = 0.0f;  ///< metres along the cast; 0 for a shape touched at the start
  Vec3 point{0.0f};       ///< point of the shape's surface touched
  Vec3 normal{0.0f};      ///< unit surface normal there, facing the cast
};

/// Exact closed-form tests between world shapes and query volumes. Allocation-free.
class ShapeTests {
 public:
  /// The point of `shape` nearest to `p` (p itself when inside).
  static Vec3 ClosestPoint(const WorldShape& shape, Vec3 p);
  /// A sphere of `radius` (0 for a ray) from `origin` along the unit `direction`, at most
  /// `maxDistance` metres: whether and where it first touches `shape`. A sphere already
  /// touching the shape at the start reports distance 0, the shape's point nearest the origin
  /// and a normal toward the origin (against the direction when the origin is inside).
  static bool SphereCast(const WorldShape& shape, Vec3 origin, float radius, Vec3 direction,
                         float maxDistance, CastContact& contact);
  /// Whether `shape` and the capsule around segment p0–p1 with `radius` share a point.
  static bool OverlapsCapsule(const WorldShape& shape, Vec3 p0, Vec3 p1, float radius);
  /// Whether two shapes share a point.
  static bool Overlap(const WorldShape& a, const WorldShape& b);
  /// Squared distance between segments p0–p1 and q0–q1.
  static float SegmentDistanceSquared(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1);
  /// The point of segment a–b nearest to `p`.
  static Vec3 ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b);
};

}  // namespace engine
