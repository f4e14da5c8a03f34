/*
 * Feeds the physics components sizes, masses, positions and velocities they can't use, and checks
 * both the message logged and that the world still works afterwards. Bad sizes and masses are
 * raised to 0.001 with a warning, while non-finite motion is rejected with an error and the last
 * good value stays. The messages are matched by their text, including the object's name, so
 * rewording one means changing it here too.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::LogLevel;
using engine::RigidBody;
using engine::Vec3;
using physics_test::PhysicsScene;

TEST(BadInput, SizesThatAreNotPositiveAreRaisedWithAWarningNamingTheObject) {
  struct Case {
    std::function<void(engine::SceneObject*)> make;
    const char* warning;
  };
  const Case cases[] = {
      {[](engine::SceneObject* o) { PhysicsScene::Box(o, Vec3(1, 0, 1)); },
       "BoxCollider on 'part': size.y 0 is not positive; using 0.001"},
      {[](engine::SceneObject* o) { PhysicsScene::Sphere(o, -2.0f); },
       "SphereCollider on 'part': radius -2 is not positive; using 0.001"},
      {[](engine::SceneObject* o) { PhysicsScene::Capsule(o, NAN, 1.0f); },
       "CapsuleCollider on 'part': radius nan is not positive; using 0.001"},
      {[](engine::SceneObject* o) { PhysicsScene::Capsule(o, 0.5f, 0.0f); },
       "CapsuleCollider on 'part': height 0 is not positive; using 0.001"},
      {[](engine::SceneObject* o) { o->Add<RigidBody>()->SetMass(0.0f); },
       "RigidBody on 'part': mass 0 is not positive; using 0.001"},
  };
  for (const Case& c : cases) {
    PhysicsScene scene;
    // Capture has to start before make runs, since the warning is expected from the setup itself.
    engine::LogCapture log(true);
    auto* part = PhysicsScene::Spawn("part", Vec3(0, 0, 5));
    c.make(part);
    EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1) << c.warning;
    // The world still works with the raised size.
    scene.Steps(2);
    // The sweep runs along +z through the part at z = 5. Its result is dropped, as only completing
    // the query matters.
    std::array<engine::Hit, 4> hits{};
    (void)scene.world.SphereCast(Vec3(0), 0.1f, Vec3(0, 0, 1), 10.0f, hits);
  }
}

TEST(BadInput, NonFinitePositionsNeverReachTheWorld) {
  PhysicsScene scene;
  auto* crate = PhysicsScene::Spawn("crate", Vec3(0, 0, 5));
  PhysicsScene::Box(crate, Vec3(1));
  auto* ball = PhysicsScene::Spawn("ball", Vec3(5, 0, 0));
  PhysicsScene::Sphere(ball, 0.5f);
  // The crate has no RigidBody and the ball has a kinematic one, so the two bad moves are reported
  // by different components with different messages.
  ball->Add<RigidBody>()->SetKinematic(true);
  engine::LogCapture log(true);
  crate->GetTransform().SetPosition(Vec3(NAN, 0, 0));
  ball->GetTransform().SetPosition(Vec3(0, INFINITY, 0));
  scene.Steps(3);
  EXPECT_TRUE(
      log.Has(LogLevel::Error,
              "Collider on 'crate': position, rotation or scale is not finite; kept the last "
              "placement"));
  EXPECT_TRUE(
      log.Has(LogLevel::Error,
              "RigidBody on 'ball': position or rotation is not finite; kept the last pose"));
  EXPECT_EQ(log.CountLevel(LogLevel::Error), 2) << "once per move, not once per step";
  engine::Hit hit;
  // Each ray finds its object where it was first spawned, 5 along z for the crate and 5 along x
  // for the ball.
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), 10.0f, hit));
  EXPECT_EQ(hit.collider->Owner().name, "crate");
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(1, 0, 0), 10.0f, hit));
  EXPECT_EQ(hit.collider->Owner().name, "ball");
}

TEST(BadInput, NonFiniteVelocitiesAreRefused) {
  PhysicsScene scene;
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0));
  auto* body = ball->Add<RigidBody>();
  body->SetUseGravity(false);
  body->SetVelocity(Vec3(1, 0, 0));
  engine::LogCapture log(true);
  body->SetVelocity(Vec3(NAN, 0, 0));
  body->SetSpin(Vec3(0, INFINITY, 0));
  EXPECT_TRUE(
      log.Has(LogLevel::Error, "RigidBody on 'ball': velocity (nan, 0, 0) is not finite; refused"));
  EXPECT_TRUE(
      log.Has(LogLevel::Error, "RigidBody on 'ball': spin (0, inf, 0) is not finite; refused"));
  // The earlier velocity of 1 along x must still hold: ten steps of 0.02 s carry the ball 0.2.
  // Gravity is off so that nothing else moves it.
  scene.Steps(10);
  EXPECT_NEAR(ball->GetTransform().Position().x, 0.2f, 1e-4f);
}

}  // namespace
