#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::Hit;
using engine::RigidBody;
using engine::Vec3;
using physics_test::PhysicsScene;

bool Finds(engine::PhysicsSystem& world, Vec3 where) {
  std::array<engine::Collider*, 4> found{};
  return world.OverlapCapsule(where, where, 0.05f, found) > 0;
}

// Moved static colliders and kinematic bodies: with autoSyncTransforms the next query sees the
// move; without it only SyncTransforms() or the step do.
class Sync : public ::testing::TestWithParam<bool> {};

TEST_P(Sync, MovesReachQueriesAsConfigured) {
  PhysicsScene scene;
  const bool kinematicBody = GetParam();
  auto* mover = PhysicsScene::Spawn("mover", Vec3(0));
  PhysicsScene::Sphere(mover, 0.5f);
  if (kinematicBody) mover->Add<RigidBody>()->SetKinematic(true);
  const Vec3 there(10, 0, 0);

  scene.world.autoSyncTransforms = true;
  mover->GetTransform().SetPosition(there);
  EXPECT_TRUE(Finds(scene.world, there));

  scene.world.autoSyncTransforms = false;
  mover->GetTransform().SetPosition(Vec3(0));
  EXPECT_TRUE(Finds(scene.world, there)) << "not pushed before the query";
  scene.world.SyncTransforms();
  EXPECT_TRUE(Finds(scene.world, Vec3(0)));
  EXPECT_FALSE(Finds(scene.world, there));

  mover->GetTransform().SetPosition(there);
  EXPECT_FALSE(Finds(scene.world, there));
  scene.Steps(1);
  EXPECT_TRUE(Finds(scene.world, there)) << "pushed at the step";

  // A child collider of a kinematic body moves with its parent.
  auto* child = PhysicsScene::Spawn("child", there + Vec3(0, 3, 0), mover);
  PhysicsScene::Sphere(child, 0.2f);
  mover->GetTransform().SetPosition(Vec3(0, 0, 20));
  scene.world.SyncTransforms();
  EXPECT_TRUE(Finds(scene.world, Vec3(0, 3, 20)));
}

INSTANTIATE_TEST_SUITE_P(StaticAndKinematic, Sync, ::testing::Bool());

TEST(Step, DynamicBodiesFallAndWriteTheirTransforms) {
  PhysicsScene scene;
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0, 100, 0));
  PhysicsScene::Sphere(ball, 0.5f);
  auto* body = ball->Add<RigidBody>();
  auto* floating = PhysicsScene::Spawn("floating", Vec3(5, 100, 0));
  PhysicsScene::Sphere(floating, 0.5f);
  floating->Add<RigidBody>()->SetUseGravity(false);

  scene.Steps(50);
  // Semi-implicit Euler: after n steps the fall is g dt² n(n+1)/2.
  const float fall = 9.81f * 0.02f * 0.02f * 50 * 51 / 2;
  EXPECT_NEAR(ball->GetTransform().Position().y, 100.0f - fall, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
  EXPECT_NEAR(floating->GetTransform().Position().y, 100.0f, 1e-5f);
  // The collider went with it.
  EXPECT_TRUE(Finds(scene.world, ball->GetTransform().Position()));
}

// Sets a body's velocity in every step, as the drift of a flying part does.
class Pusher : public engine::Component {
 public:
  Vec3 velocity{0};
  void OnStep() override { Get<RigidBody>()->SetVelocity(velocity); }
};

TEST(Step, VelocitySetInEveryStepTakesEffectThatStep) {
  PhysicsScene scene;
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0));
  PhysicsScene::Sphere(ball, 0.5f);
  auto* body = ball->Add<RigidBody>();
  body->SetUseGravity(false);
  body->SetDrag(1.0f);
  auto* pusher = ball->Add<Pusher>();
  pusher->velocity = Vec3(2, 0, 0);
  scene.Steps(10);
  // Drag takes a little of each step's speed: e^(-1 · 0.02) per step.
  EXPECT_NEAR(ball->GetTransform().Position().x, 10 * 0.02f * 2 * std::exp(-0.02f), 1e-4f);
}

TEST(Step, DragSlowsAndSpinTurns) {
  PhysicsScene scene;
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0));
  PhysicsScene::Sphere(ball, 0.5f);
  auto* body = ball->Add<RigidBody>();
  body->SetUseGravity(false);
  body->SetDrag(2.0f);
  body->SetAngularDrag(0.0f);
  body->SetVelocity(Vec3(0, 0, 10));
  body->SetSpin(Vec3(0, 3.14159265f, 0));
  scene.Steps(50);
  EXPECT_NEAR(body->Velocity().z, 10 * std::exp(-2.0f), 1e-2f);
  // Half a turn about y in one second: forward now points back.
  EXPECT_NEAR(ball->GetTransform().Forward().z, -1.0f, 1e-3f);
}

TEST(Step, KinematicBodiesPushDynamicOnes) {
  PhysicsScene scene;
  auto* paddle = PhysicsScene::Spawn("paddle", Vec3(-2, 0.5f, 0));
  PhysicsScene::Box(paddle, Vec3(1, 1, 1));
  paddle->Add<RigidBody>()->SetKinematic(true);
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0, 0.5f, 0));
  PhysicsScene::Sphere(ball, 0.5f);
  ball->Add<RigidBody>()->SetUseGravity(false);
  for (int i = 0; i < 50; ++i) {
    paddle->GetTransform().SetPosition(Vec3(-2 + 0.05f * i, 0.5f, 0));
    scene.Steps(1);
  }
  EXPECT_GT(ball->GetTransform().Position().x, 0.5f);
  EXPECT_NEAR(paddle->GetTransform().Position().x, -2 + 0.05f * 49, 1e-5f) << "kinematic stays put";
}

TEST(Step, BodiesAtRestFallAsleep) {
  // Our own writes to transforms must not count as moves: a moved body is woken up.
  PhysicsScene scene;
  PhysicsScene::Floor();
  auto* crate = PhysicsScene::Spawn("crate", Vec3(0, 0.5f, 0));
  PhysicsScene::Box(crate, Vec3(1));
  auto* body = crate->Add<RigidBody>();
  scene.Steps(200);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_TRUE(body->Sleeping());
  crate->GetTransform().SetPosition(Vec3(0, 3, 0));
  scene.Steps(1);
  EXPECT_FALSE(body->Sleeping());
}

// A part that holds its size sets the same size every frame: that must leave a resting body
// asleep where it lies, while a new size still rebuilds it (and wakes it).
TEST(Step, SettingTheSameSizeLeavesABodyAlone) {
  struct Case {
    const char* kind;
    Vec3 at;
    // Adds the collider to `object`; the setter sets its size again, or a new one.
    std::function<std::function<void(bool)>(engine::SceneObject*)> make;
  };
  const Case cases[] = {
      {"box", Vec3(0, 0.5f, 0),
       [](engine::SceneObject* o) -> std::function<void(bool)> {
         auto* box = PhysicsScene::Box(o, Vec3(1));
         return [box](bool same) { box->SetSize(same ? Vec3(1) : Vec3(1, 1.2f, 1)); };
       }},
      {"sphere", Vec3(0, 0.5f, 0),
       [](engine::SceneObject* o) -> std::function<void(bool)> {
         auto* sphere = PhysicsScene::Sphere(o, 0.5f);
         return [sphere](bool same) { sphere->SetRadius(same ? 0.5f : 0.6f); };
       }},
      {"capsule radius", Vec3(0, 1, 0),
       [](engine::SceneObject* o) -> std::function<void(bool)> {
         auto* capsule = PhysicsScene::Capsule(o, 0.5f, 2);
         return [capsule](bool same) { capsule->SetRadius(same ? 0.5f : 0.4f); };
       }},
      {"capsule height", Vec3(0, 1, 0),
       [](engine::SceneObject* o) -> std::function<void(bool)> {
         auto* capsule = PhysicsScene::Capsule(o, 0.5f, 2);
         return [capsule](bool same) { capsule->SetHeight(same ? 2.0f : 2.5f); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    PhysicsScene scene;
    PhysicsScene::Floor();
    auto* part = PhysicsScene::Spawn("part", c.at);
    const std::function<void(bool)> setSize = c.make(part);
    auto* body = part->Add<RigidBody>();
    scene.Steps(200);
    ASSERT_TRUE(body->Sleeping());
    const Vec3 rest = part->GetTransform().Position();
    for (int frame = 0; frame < 3; ++frame) {
      setSize(true);
      scene.Steps(1);
    }
    EXPECT_TRUE(body->Sleeping());
    EXPECT_EQ(part->GetTransform().Position(), rest);
    setSize(false);
    scene.Steps(1);
    EXPECT_FALSE(body->Sleeping()) << "a new size rebuilds the body";
  }
}

TEST(Step, WorldGravityCanChange) {
  PhysicsScene scene;
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0));
  ball->Add<RigidBody>();
  scene.world.SetGravity(Vec3(0, 0, 5));
  scene.Steps(10);
  EXPECT_GT(ball->GetTransform().Position().z, 0.1f);
  EXPECT_NEAR(ball->GetTransform().Position().y, 0.0f, 1e-6f);
}

}  // namespace

namespace {

// A kinematic body below a dynamic one follows it: its query shape is where it is drawn after
// every step, whether queries sync on their own or only on SyncTransforms().
TEST(Step, AKinematicChildOfADynamicBodyFollowsIt) {
  for (bool autoSync : {true, false}) {
    SCOPED_TRACE(autoSync ? "auto sync" : "SyncTransforms");
    PhysicsScene scene;
    scene.world.autoSyncTransforms = autoSync;
    auto* falling = PhysicsScene::Spawn("falling", Vec3(0, 50, 0));
    PhysicsScene::Sphere(falling, 0.5f);
    falling->Add<RigidBody>();
    auto* rider = PhysicsScene::Spawn("rider", Vec3(3, 50, 0), falling);
    PhysicsScene::Box(rider, Vec3(1));
    rider->Add<RigidBody>()->SetKinematic(true);
    for (int round = 0; round < 3; ++round) {
      scene.Steps(10);
      if (!autoSync) scene.world.SyncTransforms();
      const Vec3 drawn = rider->GetTransform().Position();
      ASSERT_LT(drawn.y, 50.0f) << "the dynamic body falls";
      Hit hit;
      ASSERT_TRUE(scene.world.Raycast(drawn + Vec3(0, 5, 0), Vec3(0, -1, 0), 10.0f, hit))
          << "round " << round;
      EXPECT_EQ(&hit.collider->Owner(), rider);
      EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    }
  }
}

}  // namespace
