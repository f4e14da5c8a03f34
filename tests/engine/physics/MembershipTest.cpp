/*
 * Checks which colliders and bodies are in the physics world, and which body a collider belongs
 * to, as components are added, disabled, switched and destroyed. The tests change objects through
 * their components and read the result from the world's counts, from a tiny overlap query at a
 * point and from AttachedBody. The last part looks at the Bullet shape a body ends up with.
 * Objects given to Destroy are stepped before the counts are read, while the effects of DestroyNow
 * are checked at once.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::Collider;
using engine::RigidBody;
using engine::Vec3;
using physics_test::PhysicsScene;

// Counts the colliders at a point. Both ends of the capsule are the same, which makes it a ball of
// radius 0.05. The buffer holds 8, so the count can't go above that.
int CountAt(engine::PhysicsSystem& world, Vec3 where) {
  std::array<Collider*, 8> found{};
  return world.OverlapCapsule(where, where, 0.05f, found);
}

TEST(Membership, CollidersAndBodiesJoinWhileEnabledAndActive) {
  PhysicsScene scene;
  auto* object = PhysicsScene::Spawn("thing", Vec3(0));
  auto* collider = PhysicsScene::Sphere(object, 0.5f);
  auto* body = object->Add<RigidBody>();
  body->SetKinematic(true);
  EXPECT_EQ(scene.world.ColliderCount(), 1);
  EXPECT_EQ(scene.world.BodyCount(), 1);

  collider->SetEnabled(false);
  EXPECT_EQ(CountAt(scene.world, Vec3(0)), 0);
  collider->SetEnabled(true);
  EXPECT_EQ(CountAt(scene.world, Vec3(0)), 1);
  // Switches off the object, not its components, which stay enabled; so activating it again is
  // enough to bring both back and to join the collider to its body once more.
  object->SetActive(false);
  EXPECT_EQ(scene.world.ColliderCount(), 0);
  EXPECT_EQ(scene.world.BodyCount(), 0);
  object->SetActive(true);
  EXPECT_EQ(CountAt(scene.world, Vec3(0)), 1);
  EXPECT_EQ(collider->AttachedBody(), body);

  engine::DestroyNow(collider);
  EXPECT_EQ(scene.world.ColliderCount(), 0);
  engine::Destroy(object);
  scene.Steps(1);
  EXPECT_EQ(scene.world.BodyCount(), 0);
}

TEST(Membership, DormantScenesNeverTouchAWorld) {
  // A bare Runtime instead of a PhysicsScene, whose `world` member asks for the physics system:
  // FindSystem could then no longer show that the template's components brought none into being.
  engine::Runtime runtime;
  engine::Scene templates;  // no runtime: like the asset database's templates
  auto* root = engine::SceneObject::CreateIn(templates, "Template");
  root->Add<RigidBody>();
  root->Add<engine::SphereCollider>()->SetRadius(2.0f);
  root->Add<engine::BoxCollider>()->SetSize(Vec3(2));
  EXPECT_EQ(runtime.FindSystem<engine::PhysicsSystem>(), nullptr);
  runtime.RunFrames(3);
  EXPECT_EQ(root->Get<engine::SphereCollider>()->World(), nullptr);
  EXPECT_EQ(root->Get<RigidBody>()->World(), nullptr);
}

TEST(Membership, ACollidersBodyIsTheNearestAtOrAboveIt) {
  PhysicsScene scene;
  auto* root = PhysicsScene::Spawn("root", Vec3(0));
  auto* rootBody = root->Add<RigidBody>();
  auto* arm = PhysicsScene::Spawn("arm", Vec3(1, 0, 0), root);
  auto* armShape = PhysicsScene::Sphere(arm, 0.2f);
  auto* hand = PhysicsScene::Spawn("hand", Vec3(2, 0, 0), arm);
  auto* handShape = PhysicsScene::Sphere(hand, 0.2f);
  auto* handBody = hand->Add<RigidBody>();
  auto* rootShape = PhysicsScene::Sphere(root, 0.2f);
  auto* loose = PhysicsScene::Sphere(PhysicsScene::Spawn("loose", Vec3(5, 0, 0)), 0.2f);
  EXPECT_EQ(armShape->AttachedBody(), rootBody);
  EXPECT_EQ(handShape->AttachedBody(), handBody) << "a body added after its collider claims it";
  EXPECT_EQ(rootShape->AttachedBody(), rootBody);
  EXPECT_EQ(loose->AttachedBody(), nullptr);

  // Without its own body the hand belongs to the root's; without any it is static.
  handBody->SetEnabled(false);
  // The collider stays in the world while it changes hands, so the query finds it exactly once:
  // neither lost nor left behind as a second copy.
  EXPECT_EQ(CountAt(scene.world, Vec3(2, 0, 0)), 1);
  EXPECT_EQ(handShape->AttachedBody(), rootBody);
  rootBody->SetEnabled(false);
  EXPECT_EQ(CountAt(scene.world, Vec3(2, 0, 0)), 1);
  EXPECT_EQ(handShape->AttachedBody(), nullptr);
  EXPECT_EQ(armShape->AttachedBody(), nullptr);
  rootBody->SetEnabled(true);
  EXPECT_EQ(armShape->AttachedBody(), rootBody);
  // The hand's own body is still disabled, so the search upwards passes over it and ends at the
  // root's.
  EXPECT_EQ(handShape->AttachedBody(), rootBody);
}

TEST(Membership, ABodysCollidersMoveAndFallTogether) {
  PhysicsScene scene;
  PhysicsScene::Floor();
  auto* root = PhysicsScene::Spawn("dumbbell", Vec3(0, 3, 0));
  root->Add<RigidBody>()->SetMass(2.0f);
  PhysicsScene::Sphere(PhysicsScene::Spawn("left", Vec3(-1, 3, 0), root), 0.4f);
  PhysicsScene::Sphere(PhysicsScene::Spawn("right", Vec3(1, 3, 0), root), 0.4f);
  // 150 steps are 3 s, time enough to drop the 2.6 m to the floor and come to rest.
  scene.Steps(150);
  // It lands lying level on both balls: centres 0.4 above the floor, 2 apart.
  const Vec3 left = root->FindChild("left")->GetTransform().Position();
  const Vec3 right = root->FindChild("right")->GetTransform().Position();
  EXPECT_NEAR(left.y, 0.4f, 0.03f);
  EXPECT_NEAR(right.y, 0.4f, 0.03f);
  // Far tighter than the heights above: both balls are parts of one rigid body, so their distance
  // doesn't depend on how softly the contacts are solved.
  EXPECT_NEAR(glm::length(right - left), 2.0f, 1e-3f);
  EXPECT_EQ(CountAt(scene.world, left), 1);
}

TEST(Membership, BodiesSwitchBetweenKinematicAndDynamic) {
  PhysicsScene scene;
  auto* object = PhysicsScene::Spawn("limb", Vec3(0, 10, 0));
  PhysicsScene::Capsule(object, 0.2f, 1.0f);
  auto* body = object->Add<RigidBody>();
  body->SetKinematic(true);
  scene.Steps(20);
  EXPECT_EQ(object->GetTransform().Position().y, 10.0f);

  body->SetKinematic(false);
  // 20 steps are 0.4 s, in which a free fall under Earth's gravity covers about 0.8 m; the check
  // asks for 0.5.
  scene.Steps(20);
  const float fallen = object->GetTransform().Position().y;
  EXPECT_LT(fallen, 9.5f);

  body->SetKinematic(true);
  // Moved by hand after the fall. The exact comparison below shows that the transform now leads
  // and that no speed left from the fall carries the body on.
  object->GetTransform().SetPosition(Vec3(3, 5, 0));
  scene.Steps(20);
  EXPECT_EQ(object->GetTransform().Position(), Vec3(3, 5, 0));
  EXPECT_EQ(CountAt(scene.world, Vec3(3, 5, 0)), 1);

  body->SetKinematic(false);
  // Dynamic again, it must fall from where it was put, not from where the first fall ended.
  scene.Steps(5);
  EXPECT_LT(object->GetTransform().Position().y, 5.0f);
}

TEST(Membership, DestroyingHierarchiesDuringPlayLeavesNothingBehind) {
  PhysicsScene scene;
  PhysicsScene::Floor();
  // Repeated so that anything a round left in the world would show in the counts of the next.
  for (int round = 0; round < 3; ++round) {
    auto* root = PhysicsScene::Spawn("doll", Vec3(0, 2, 0));
    root->Add<RigidBody>();
    PhysicsScene::Sphere(root, 0.3f);
    auto* child = PhysicsScene::Spawn("child", Vec3(0, 3, 0), root);
    child->Add<RigidBody>();
    PhysicsScene::Box(child, Vec3(0.4f));
    PhysicsScene::Sphere(PhysicsScene::Spawn("grandchild", Vec3(0, 3.5f, 0), child), 0.1f)
        ->SetTrigger(true);
    scene.Steps(5);
    // Only the root is named; the child with its own body, and the grandchild's trigger, must go
    // with it.
    engine::Destroy(root);
    scene.Steps(2);
    EXPECT_EQ(scene.world.BodyCount(), 0);
    EXPECT_EQ(scene.world.ColliderCount(), 1);  // the floor
  }
}

TEST(Membership, ASecondBodyOnOneObjectIsIgnored) {
  PhysicsScene scene;
  engine::LogCapture log(true);
  auto* object = PhysicsScene::Spawn("twice", Vec3(0));
  object->Add<RigidBody>();
  object->Add<RigidBody>();
  EXPECT_EQ(scene.world.BodyCount(), 1);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "'twice' already has a RigidBody; the second one is ignored"));
}

}  // namespace

namespace {

// The Bullet shape a body simulates with.
int BulletShapeType(engine::PhysicsSystem& world, const engine::SceneObject* object) {
  // Brings the world up to date with the components first, so that the shape read is the one they
  // ask for now.
  world.SyncTransforms();
  const btCollisionObjectArray& objects = world.BulletWorld().getCollisionObjectArray();
  // The user pointer alone isn't enough to go by: upcast gives null for a Bullet object that is no
  // rigid body, so such an object is passed over. -1 means that no body was found for the object.
  for (int i = 0; i < objects.size(); ++i)
    if (objects[i]->getUserPointer() == object && btRigidBody::upcast(objects[i]))
      return objects[i]->getCollisionShape()->getShapeType();
  return -1;
}

// A body with one solid collider simulates with that collider's own shape (contacts beginning
// and ending then cost no compound bookkeeping); with more, or a turned one, a compound.
TEST(Membership, ABodyWithOneColliderUsesItsShapeDirectly) {
  PhysicsScene scene;
  auto* object = PhysicsScene::Spawn("body", Vec3(0, 5, 0));
  object->Add<RigidBody>();
  EXPECT_EQ(BulletShapeType(scene.world, object), EMPTY_SHAPE_PROXYTYPE);
  auto* capsule = PhysicsScene::Capsule(object, 0.2f, 1.0f);
  EXPECT_EQ(BulletShapeType(scene.world, object), CAPSULE_SHAPE_PROXYTYPE);
  capsule->SetCenter(Vec3(0, 0.3f, 0));  // the centre of mass moves with it
  EXPECT_EQ(BulletShapeType(scene.world, object), CAPSULE_SHAPE_PROXYTYPE);

  auto* part = PhysicsScene::Spawn("part", Vec3(1, 5, 0), object);
  auto* box = PhysicsScene::Box(part, Vec3(0.5f));
  // A collider on a child without a body of its own counts towards this body, so there are two
  // now.
  EXPECT_EQ(BulletShapeType(scene.world, object), COMPOUND_SHAPE_PROXYTYPE);
  engine::DestroyNow(capsule);
  // The box left over sits 1 m to the side of the body, but an offset alone needs no compound.
  EXPECT_EQ(BulletShapeType(scene.world, object), BOX_SHAPE_PROXYTYPE);
  part->GetTransform().SetLocalRotation(engine::Quat(Vec3(0, 0.5f, 0)));
  // One collider still, but turned against its body, which the shape alone can't express.
  EXPECT_EQ(BulletShapeType(scene.world, object), COMPOUND_SHAPE_PROXYTYPE);
  // A trigger isn't solid, so the body is left with nothing to simulate and gets the empty shape.
  box->SetTrigger(true);
  EXPECT_EQ(BulletShapeType(scene.world, object), EMPTY_SHAPE_PROXYTYPE);

  // The body still rests where its shape meets the floor.
  engine::DestroyNow(part);
  PhysicsScene::Floor();
  PhysicsScene::Sphere(object, 0.5f);
  // The first steps of this test: the body is still at y = 5 and has 3 s to fall and settle.
  scene.Steps(150);
  EXPECT_EQ(BulletShapeType(scene.world, object), SPHERE_SHAPE_PROXYTYPE);
  // The centre of mass was shifted by the earlier shapes. An offset left over from them would make
  // the ball rest higher or lower than its radius of 0.5.
  EXPECT_NEAR(object->GetTransform().Position().y, 0.5f, 0.02f);
}

}  // namespace
