/*
 * Answers casts and overlaps against a collider tree in two stages: the tree offers candidates,
 * then each is filtered by trigger setting and layer and tested against its exact shape. The
 * shapes are read as the world last placed them, so pending changes must be applied before a
 * query. Results go into the caller's storage.
 */
#include "engine/physics/ColliderQueries.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/ShapeTests.h"

namespace engine {
namespace {

// Longest cast taken; longer ones (or infinite ones) are cut to it.
constexpr float kMaxCastDistance = 1e5f;

bool Accepts(const Collider& collider, std::uint32_t mask, QueryTriggers triggers) {
  if (triggers == QueryTriggers::IGNORE && collider.IsTrigger()) return false;
  // The shift binds before the &: for layer 3 a mask of 8 gives 8 >> 3 = 1, accepted, and a mask
  // of 4 gives 0.
  return (mask >> collider.Owner().Layer() & 1u) != 0;
}

// A cast's direction made unit and its length made usable; false for input that gives no cast.
bool PrepareCast(const char* query, Vec3 origin, Vec3& direction, float& radius, float& length) {
  // An infinite length is let through, because the clamp below cuts it to kMaxCastDistance; an
  // infinite radius has no such limit.
  if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(radius) || std::isnan(length) ||
      std::isinf(radius)) {
    Log::Error(fmt::format("{}: origin, direction, radius and distance must be numbers", query));
    return false;
  }
  const float size = glm::length(direction);
  // Too short a direction cannot be made unit, so the cast quietly finds nothing.
  if (!(size > 1e-12f)) return false;
  direction /= size;
  radius = std::max(radius, 0.0f);
  length = std::clamp(length, 0.0f, kMaxCastDistance);
  return true;
}

}  // namespace

// Hits come in the order the tree is walked, not by distance, so a caller after the nearest must
// compare them.
int ColliderQueries::SphereCast(const ColliderTree& tree, Vec3 origin, float radius, Vec3 direction,
                                float maxDistance, std::uint32_t mask, std::span<Hit> hits,
                                QueryTriggers triggers) {
  if (hits.empty() || !PrepareCast("SphereCast", origin, direction, radius, maxDistance)) return 0;
  const int capacity = static_cast<int>(hits.size());
  int count = 0;
  float reach = maxDistance;
  tree.Cast(origin, direction, reach, radius, [&](Collider* collider) {
    if (!Accepts(*collider, mask, triggers)) return;
    CastContact contact;
    if (!ShapeTests::SphereCast(collider->Shape(), origin, radius, direction, maxDistance, contact))
      return;
    hits[count++] = Hit{collider, contact.point, contact.normal, contact.distance};
    // A full buffer ends the walk: what does not fit is dropped.
    if (count == capacity) reach = -1.0f;
  });
  return count;
}

int ColliderQueries::OverlapCapsule(const ColliderTree& tree, Vec3 p0, Vec3 p1, float radius,
                                    std::uint32_t mask, std::span<Collider*> results,
                                    QueryTriggers triggers) {
  if (results.empty()) return 0;
  if (!IsFinite(p0) || !IsFinite(p1) || !std::isfinite(radius)) {
    Log::Error("OverlapCapsule: ends and radius must be finite");
    return 0;
  }
  radius = std::max(radius, 0.0f);
  // The box round the capsule only narrows the search: ends (0, 0, 0) and (0, 2, 0) with radius
  // 0.5 reach from -0.5 to 2.5 in y. Colliders in its corners are dropped by the exact test.
  const Aabb box{glm::min(p0, p1) - Vec3(radius), glm::max(p0, p1) + Vec3(radius)};
  const int capacity = static_cast<int>(results.size());
  int count = 0;
  tree.Overlap(box, [&](Collider* collider) {
    if (count == capacity || !Accepts(*collider, mask, triggers)) return;
    if (ShapeTests::OverlapsCapsule(collider->Shape(), p0, p1, radius)) results[count++] = collider;
  });
  return count;
}

bool ColliderQueries::Raycast(const ColliderTree& tree, Vec3 origin, Vec3 direction,
                              float maxDistance, Hit& hit, std::uint32_t mask,
                              QueryTriggers triggers) {
  float radius = 0.0f;
  if (!PrepareCast("Raycast", origin, direction, radius, maxDistance)) return false;
  // On a miss the caller's hit is left untouched.
  bool found = false;
  float reach = maxDistance;
  tree.Cast(origin, direction, reach, 0.0f, [&](Collider* collider) {
    if (!Accepts(*collider, mask, triggers)) return;
    CastContact contact;
    if (!ShapeTests::SphereCast(collider->Shape(), origin, 0.0f, direction, reach, contact)) return;
    if (found && contact.distance >= hit.distance) return;
    hit = Hit{collider, contact.point, contact.normal, contact.distance};
    found = true;
    // Each hit shortens the rest of the walk: after one at 8 and one at 5, a shape first met at 7
    // is out of reach.
    reach = contact.distance;
  });
  return found;
}

}  // namespace engine
