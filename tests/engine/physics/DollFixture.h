#pragma once

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

namespace physics_test {

/// A copy of the doll template (tests/fixtures/physics/templates/Doll.template.json): seven
/// bodies (pelvis, chest, head, two upper arms, two thighs) joined by six cone-twist joints,
/// every body kinematic, as an animated character's are before it goes limp.
struct Doll {
  engine::SceneObject* pelvis = nullptr;
  std::vector<engine::RigidBody*> bodies;  ///< pelvis first, parents before children
  std::vector<engine::Joint*> joints;

  /// Copies the template into the current runtime's scene with its feet at `feet`.
  static Doll Build(engine::Vec3 feet);
  /// Makes every body dynamic (true) or kinematic (false).
  void SetRagdoll(bool on);
};

}  // namespace physics_test
