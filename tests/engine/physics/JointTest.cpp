/*
 * Checks joints on the doll and on small hand-built scenes: bodies must stay joined while
 * kinematic, falling or dragged, swing must stay near its limit, and a joint must connect and let
 * go along with its bodies. Each test builds a fresh PhysicsScene, places its objects, steps the
 * world and then measures positions, AnchorGap or the connection itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/DollFixture.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::Joint;
using engine::RigidBody;
using engine::Vec3;
using physics_test::Doll;
using physics_test::PhysicsScene;

TEST(Joint, AKinematicDollHoldsStillUntilSwitchedOn) {
  PhysicsScene scene;
  PhysicsScene::Floor();
  Doll doll = Doll::Build(Vec3(0));
  scene.Steps(10);
  EXPECT_EQ(scene.world.ConnectedJointCount(), 6);
  // Compared exactly, with no tolerance: neither gravity nor the joints may shift a kinematic body
  // at all.
  EXPECT_EQ(doll.pelvis->GetTransform().Position(), Vec3(0, 1, 0));
  for (const Joint* joint : doll.joints) EXPECT_LT(joint->AnchorGap(), 1e-4f);
}

TEST(Joint, ASwitchedOnDollFallsAndStaysInOnePiece) {
  PhysicsScene scene;
  PhysicsScene::Floor();
  Doll doll = Doll::Build(Vec3(0));
  // The reach of each joint: from each body's origin to the anchor, as built.
  std::vector<float> reach;
  // Two joined origins can't be further apart than the sum of their distances to the shared
  // anchor, however the joint turns, so this sum bounds the span. It is taken before anything
  // moves, in the order of doll.joints, because the loop below looks it up by the same index.
  for (const Joint* joint : doll.joints) {
    const Vec3 anchor = joint->GetTransform().TransformPoint(joint->Anchor());
    reach.push_back(glm::length(anchor - joint->GetTransform().Position()) +
                    glm::length(anchor - joint->ConnectedBody()->GetTransform().Position()));
  }
  scene.Steps(5);
  doll.SetRagdoll(true);
  // A push, as a hit would give, so that it topples instead of sinking straight down.
  doll.bodies[1]->SetVelocity(Vec3(0, 0, 2));

  float worstGap = 0.0f;
  for (int step = 0; step < 200; ++step) {
    scene.Steps(1);
    for (std::size_t i = 0; i < doll.joints.size(); ++i) {
      const Joint& joint = *doll.joints[i];
      // The worst gap over all steps is kept, since a joint that parted for a moment and closed
      // again would pass a check made only at the end.
      worstGap = std::max(worstGap, joint.AnchorGap());
      const float span = glm::length(joint.GetTransform().Position() -
                                     joint.ConnectedBody()->GetTransform().Position());
      ASSERT_LE(span, reach[i] + 0.03f) << joint.Owner().name << " at step " << step;
    }
  }
  EXPECT_LT(worstGap, 0.03f);
  // It has fallen and lies on the floor, nothing through it.
  EXPECT_LT(doll.pelvis->GetTransform().Position().y, 0.4f);
  for (const RigidBody* body : doll.bodies) {
    const Vec3 p = body->GetTransform().Position();
    EXPECT_TRUE(engine::IsFinite(p));
    EXPECT_GT(p.y, 0.0f) << body->Owner().name;
  }
}

TEST(Joint, AFloatingDollCarriedByOneBodyHoldsTogetherOnFewSolverPasses) {
  // As a dead enemy drifts: one body is set moving each step and drags the rest by the joints.
  for (const int passes : {0, 4}) {
    SCOPED_TRACE(passes);
    PhysicsScene scene;
    Doll doll = Doll::Build(Vec3(0));
    scene.Steps(2);
    doll.SetRagdoll(true);
    for (Joint* joint : doll.joints) joint->SetSolverIterations(passes);
    // A field edited afterwards reconnects the joint, which keeps its passes.
    doll.joints[0]->SetAnchor(doll.joints[0]->Anchor());
    float worstGap = 0.0f;
    for (int step = 0; step < 300; ++step) {
      // Set anew each step, so that gravity and the drag of the other bodies can't build up. Each
      // 100 steps would climb 1 s × 2.5 + 1 s × 1.5 = 4 m, so 300 steps about 12 m if nothing
      // slowed it; the pelvis need only pass 5 m.
      doll.bodies[1]->SetVelocity(step % 100 < 50 ? Vec3(0.5f, 2.5f, 0) : Vec3(-0.5f, 1.5f, 1));
      scene.Steps(1);
      for (const Joint* joint : doll.joints) worstGap = std::max(worstGap, joint->AnchorGap());
    }
    for (const Joint* joint : doll.joints) EXPECT_EQ(joint->SolverIterations(), passes);
    EXPECT_LT(worstGap, 0.03f);
    EXPECT_GT(doll.pelvis->GetTransform().Position().y, 5.0f);
  }
}

TEST(Joint, SwingStaysNearItsLimit) {
  PhysicsScene scene;
  // A rod hanging from a fixed point of the world, thrown sideways hard.
  auto* rod = PhysicsScene::Spawn("rod", Vec3(0, 5, 0));
  PhysicsScene::Capsule(rod, 0.05f, 1.0f);
  auto* body = rod->Add<RigidBody>();
  auto* joint = rod->Add<Joint>();
  // The anchor is the rod's top end, half its length of 1 above its centre, and the axis runs down
  // the rod, so swing is measured from hanging straight. No connected body is set, which ties the
  // joint to the world.
  joint->SetAnchor(Vec3(0, 0.5f, 0));
  joint->SetAxis(Vec3(0, -1, 0));
  joint->SetSwingLimit1(20.0f);
  joint->SetSwingLimit2(20.0f);
  scene.Steps(1);
  EXPECT_TRUE(joint->Connected());
  body->SetVelocity(Vec3(8, 0, 0));
  float widest = 0.0f;
  for (int step = 0; step < 100; ++step) {
    scene.Steps(1);
    const Vec3 down = rod->GetTransform().Rotation() * Vec3(0, -1, 0);
    // The cosine of the angle between the rod and straight down is -down.y. Rounding could carry
    // it just past 1, where acos gives NaN, and std::max would then drop that step unnoticed;
    // hence the clamp.
    widest = std::max(widest, glm::degrees(std::acos(std::clamp(-down.y, -1.0f, 1.0f))));
    EXPECT_LT(joint->AnchorGap(), 0.02f);
  }
  EXPECT_GT(widest, 15.0f) << "it swung";
  EXPECT_LT(widest, 30.0f) << "within its limit, give or take the solver's softness";
}

TEST(Joint, JointsWaitForTheirBodiesAndLetGoWhenOneLeaves) {
  PhysicsScene scene;
  auto* upper = PhysicsScene::Spawn("upper", Vec3(0, 2, 0));
  auto* upperBody = upper->Add<RigidBody>();
  upperBody->SetKinematic(true);
  auto* lower = PhysicsScene::Spawn("lower", Vec3(0, 1, 0));
  PhysicsScene::Sphere(lower, 0.2f);
  auto* joint = lower->Add<Joint>();
  joint->SetConnectedBody(upperBody);
  joint->SetAnchor(Vec3(0, 0.5f, 0));
  scene.Steps(1);
  EXPECT_FALSE(joint->Connected()) << "no body on its own object yet";
  lower->Add<RigidBody>();
  scene.Steps(30);
  EXPECT_TRUE(joint->Connected());
  // The anchor lies at y = 1.5, straight above the lower body, so it already hangs at rest and
  // should stay at y = 1.
  EXPECT_NEAR(lower->GetTransform().Position().y, 1.0f, 0.02f) << "hangs from the kinematic body";
  // Only the connected body goes; the lower one keeps its own. There is no floor here, so in 30
  // steps (0.6 s) it can fall past y = 0.
  upperBody->SetEnabled(false);
  scene.Steps(30);
  EXPECT_FALSE(joint->Connected());
  EXPECT_LT(lower->GetTransform().Position().y, 0.0f) << "falls once let go";
}

}  // namespace
