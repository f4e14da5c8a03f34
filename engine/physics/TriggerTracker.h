#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class ColliderTree;

/// Keeps the set of trigger pairs overlapping after each step and reports the pairs that
/// began: a pair is a trigger collider and any other collider, at least one of them on a
/// RigidBody, on layers that collide, not on the same body. A pair that separates and meets
/// again is reported again.
class TriggerTracker {
 public:
  TriggerTracker();

  /// Tests every trigger in `triggers` against the colliders of `tree` and records the pairs
  /// that began since the last call.
  void Update(std::span<Collider* const> triggers, const ColliderTree& tree);
  /// Calls OnTriggerEntered(other) on every component of both sides of each pair that began,
  /// in a stable order; what a call throws is logged and the calls go on. Callbacks may add,
  /// remove or destroy colliders.
  void Deliver();
  /// Pairs overlapping after the last Update.
  int OverlapCount() const { return static_cast<int>(previous_.size()); }

 private:
  struct Begun {
    Ref<Collider> a;
    Ref<Collider> b;
  };
  struct Found {
    std::uint64_t key;
    Collider* a;
    Collider* b;
  };

  std::vector<std::uint64_t> previous_;
  std::vector<Found> current_;
  std::vector<Begun> begun_;
};

}  // namespace engine
