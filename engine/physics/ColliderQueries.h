#pragma once

#include <cstdint>
#include <span>

#include "engine/math/Math.h"
#include "engine/physics/Hit.h"

namespace engine {

class Collider;
class ColliderTree;

/// The queries over a world's collider tree: the tree's boxes narrow the candidates, exact
/// shape tests decide, and results go to the caller's buffer (what does not fit is dropped).
/// A collider passes `mask` when the bit of its object's layer is set. Allocation-free;
/// PhysicsSystem documents the meaning of each query.
class ColliderQueries {
 public:
  /// See PhysicsSystem::SphereCast.
  static int SphereCast(const ColliderTree& tree, Vec3 origin, float radius, Vec3 direction,
                        float maxDistance, std::uint32_t mask, std::span<Hit> hits,
                        QueryTriggers triggers);
  /// See PhysicsSystem::OverlapCapsule.
  static int OverlapCapsule(const ColliderTree& tree, Vec3 p0, Vec3 p1, float radius,
                            std::uint32_t mask, std::span<Collider*> results,
                            QueryTriggers triggers);
  /// See PhysicsSystem::Raycast.
  static bool Raycast(const ColliderTree& tree, Vec3 origin, Vec3 direction, float maxDistance,
                      Hit& hit, std::uint32_t mask, QueryTriggers triggers);
};

}  // namespace engine
