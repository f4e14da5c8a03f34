#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

/// A standing doll of seven bodies (pelvis, chest, head, two upper arms, two thighs) joined by
/// six cone-twist joints, every body kinematic: a ragdoll waiting to be switched on.
struct Doll {
  engine::SceneObject* pelvis = nullptr;
  std::vector<engine::RigidBody*> bodies;
  std::vector<engine::Joint*> joints;

  /// Builds the doll with its feet at `feet`.
  static Doll Build(engine::Vec3 feet);
  /// Makes every body dynamic (true) or kinematic (false).
  void SetRagdoll(bool on);
};

}  // namespace physics_test
