/*
 * Builds the doll by loading its template and cloning it into the running scene, then gathers the
 * copy's bodies and joints, which SetRagdoll later switches together.
 */
#include "tests/engine/physics/DollFixture.h"

#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/core/Transform.h"

namespace physics_test {

Doll Doll::Build(engine::Vec3 feet) {
  Doll doll;
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/physics");
  const engine::SceneObject* original = database.LoadTemplate("templates/Doll.template.json");
  EXPECT_NE(original, nullptr);
  EXPECT_FALSE(database.HasProblems());
  if (!original) return doll;
  // Added so that `feet` means the ground: the template's root stands at y = 1, so feet at the
  // origin put the pelvis at (0, 1, 0).
  const engine::Vec3 standing = original->GetTransform().LocalPosition();
  doll.pelvis = engine::Clone(*original, nullptr, feet + standing, engine::IdentityQuat(), true);
  doll.pelvis->FindAllDown<engine::RigidBody>(doll.bodies);
  doll.pelvis->FindAllDown<engine::Joint>(doll.joints);
  return doll;
}

void Doll::SetRagdoll(bool on) {
  for (engine::RigidBody* body : bodies) body->SetKinematic(!on);
}

}  // namespace physics_test
