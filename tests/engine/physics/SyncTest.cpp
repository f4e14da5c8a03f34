#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsTestHelpers.h"

// The sync pushes what moved since the last one, and only that: these cases change the set of
// moved things between syncs (moves over moves, moves from above, members joining and
// leaving, objects going while moved) and check that every query still sees the scene as it
// stands.

namespace {

using engine::RigidBody;
using engine::SceneObject;
using engine::Vec3;
using physics_test::PhysicsScene;

// The names of the objects whose colliders meet a small ball at `where`.
std::vector<std::string> At(engine::PhysicsSystem& world, Vec3 where) {
  std::array<engine::Collider*, 8> found{};
  const int count = world.OverlapCapsule(where, where, 0.05f, found);
  return physics_test::Names(found.data(), count);
}

std::vector<std::string> Just(const std::string& name) {
  return {name};
}

enum class Kind { STATIC, KINEMATIC, DYNAMIC };

SceneObject* Make(const std::string& name, Kind kind, Vec3 where, SceneObject* parent = nullptr) {
  SceneObject* object = PhysicsScene::Spawn(name, where, parent);
  PhysicsScene::Sphere(object, 0.5f);
  if (kind != Kind::STATIC) {
    auto* body = object->Add<RigidBody>();
    body->SetKinematic(kind == Kind::KINEMATIC);
    body->SetUseGravity(false);
  }
  return object;
}

struct SyncCase {
  const char* what;
  Kind kind;
  bool autoSync;  // queries sync on their own; otherwise SyncTransforms() does
};

class MovedTwice : public ::testing::TestWithParam<SyncCase> {};

TEST_P(MovedTwice, TheLastMoveIsWhatQueriesSee) {
  const SyncCase c = GetParam();
  PhysicsScene scene;
  scene.world.autoSyncTransforms = c.autoSync;
  SceneObject* mover = Make("mover", c.kind, Vec3(0));
  Make("bystander", c.kind, Vec3(0, 0, 10));
  scene.Steps(1);
  for (int round = 0; round < 3; ++round) {
    const Vec3 first(5.0f + round, 0, 0);
    const Vec3 last(0, 5.0f + round, 0);
    mover->GetTransform().SetPosition(first);
    mover->GetTransform().SetPosition(last);
    if (!c.autoSync) scene.world.SyncTransforms();
    EXPECT_EQ(At(scene.world, last), Just("mover")) << "round " << round;
    EXPECT_TRUE(At(scene.world, first).empty());
    EXPECT_TRUE(At(scene.world, Vec3(0)).empty());
    EXPECT_EQ(At(scene.world, Vec3(0, 0, 10)), Just("bystander"));
    scene.Steps(1);
    EXPECT_EQ(At(scene.world, last), Just("mover")) << "still there after the step";
  }
}

INSTANTIATE_TEST_SUITE_P(IncrementalSync, MovedTwice,
                         ::testing::Values(SyncCase{"StaticAuto", Kind::STATIC, true},
                                           SyncCase{"StaticOnCall", Kind::STATIC, false},
                                           SyncCase{"KinematicAuto", Kind::KINEMATIC, true},
                                           SyncCase{"KinematicOnCall", Kind::KINEMATIC, false},
                                           SyncCase{"DynamicAuto", Kind::DYNAMIC, true},
                                           SyncCase{"DynamicOnCall", Kind::DYNAMIC, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A moved parent without a body of its own carries everything below it: a static collider, a
// kinematic and a dynamic body, and a collider two levels below the kinematic body; children
// left dirty by moves of their own (not read since) follow too.
TEST(IncrementalSync, AMovedParentCarriesEverythingBelowIt) {
  PhysicsScene scene;
  scene.world.autoSyncTransforms = false;
  SceneObject* parent = PhysicsScene::Spawn("parent", Vec3(0));
  Make("static", Kind::STATIC, Vec3(1, 0, 0), parent);
  SceneObject* kinematic = Make("kinematic", Kind::KINEMATIC, Vec3(2, 0, 0), parent);
  Make("dynamic", Kind::DYNAMIC, Vec3(3, 0, 0), parent);
  SceneObject* arm = PhysicsScene::Spawn("arm", Vec3(2, 1, 0), kinematic);
  PhysicsScene::Spawn("hand", Vec3(2, 2, 0), arm)->Add<engine::SphereCollider>()->SetRadius(0.3f);
  scene.Steps(1);

  const std::vector<std::pair<std::string, Vec3>> offsets = {
      {"static", Vec3(1, 0, 0)}, {"kinematic", Vec3(2, 0, 0)}, {"dynamic", Vec3(3, 0, 0)}};
  for (int round = 0; round < 4; ++round) {
    // The arm's own move leaves it dirty when its parents move after it.
    const float armHeight = 1 + 0.25f * round;
    arm->GetTransform().SetLocalPosition(Vec3(0, armHeight, 0));
    const Vec3 at(0, 0, 4.0f * (round + 1));
    parent->GetTransform().SetPosition(at + Vec3(0, 0, -1));
    parent->GetTransform().SetPosition(at);
    if (round % 2 == 0)
      scene.world.SyncTransforms();
    else
      scene.Steps(1);
    for (const auto& [name, offset] : offsets)
      EXPECT_EQ(At(scene.world, at + offset), Just(name)) << name << ", round " << round;
    EXPECT_EQ(At(scene.world, at + Vec3(2, armHeight + 1, 0)), Just("hand")) << round;
  }
}

// A part moved on its own is pushed from its local placement and left dirty; the body's scale
// changing afterwards, which does not stamp the dirty part again, still reaches it.
TEST(IncrementalSync, ABodyScaledAfterItsPartMovedScalesThePart) {
  PhysicsScene scene;
  scene.world.autoSyncTransforms = false;
  SceneObject* body = Make("body", Kind::KINEMATIC, Vec3(0));
  SceneObject* part = PhysicsScene::Spawn("part", Vec3(2, 0, 0), body);
  PhysicsScene::Sphere(part, 0.2f);
  scene.Steps(1);
  part->GetTransform().SetLocalPosition(Vec3(1, 0, 0));
  scene.world.SyncTransforms();
  EXPECT_EQ(At(scene.world, Vec3(1, 0, 0)), Just("part"));
  body->GetTransform().SetLocalScale(Vec3(3));
  scene.world.SyncTransforms();
  EXPECT_EQ(At(scene.world, Vec3(1, 0, 0)), Just("body")) << "grown over the part's old place";
  EXPECT_EQ(At(scene.world, Vec3(3.5f, 0, 0)), Just("part")) << "moved out and grown";
}

// Members joining and leaving between syncs change the slots of others: a moved collider or
// body that takes the place of one that left is still pushed, and one that joins after a move
// is where it stands.
TEST(IncrementalSync, MembersJoiningAndLeavingBetweenSyncs) {
  for (Kind kind : {Kind::STATIC, Kind::KINEMATIC}) {
    SCOPED_TRACE(kind == Kind::STATIC ? "static" : "kinematic");
    PhysicsScene scene;
    scene.world.autoSyncTransforms = false;
    SceneObject* first = Make("first", kind, Vec3(0, 0, 0));
    SceneObject* middle = Make("middle", kind, Vec3(2, 0, 0));
    SceneObject* last = Make("last", kind, Vec3(4, 0, 0));
    scene.Steps(1);

    last->GetTransform().SetPosition(Vec3(4, 5, 0));
    middle->GetTransform().SetPosition(Vec3(2, 5, 0));
    engine::DestroyNow(first);  // the last member moves into its slot, still to be pushed
    SceneObject* late = Make("late", kind, Vec3(6, 0, 0));
    late->GetTransform().SetPosition(Vec3(6, 5, 0));
    // A collider that leaves its body and comes back moves with it.
    if (kind == Kind::KINEMATIC) middle->Get<RigidBody>()->SetEnabled(false);
    scene.world.SyncTransforms();
    EXPECT_TRUE(At(scene.world, Vec3(0)).empty());
    EXPECT_EQ(At(scene.world, Vec3(2, 5, 0)), Just("middle"));
    EXPECT_EQ(At(scene.world, Vec3(4, 5, 0)), Just("last"));
    EXPECT_EQ(At(scene.world, Vec3(6, 5, 0)), Just("late"));

    if (kind == Kind::KINEMATIC) middle->Get<RigidBody>()->SetEnabled(true);
    middle->GetTransform().SetPosition(Vec3(2, 9, 0));
    last->GetTransform().SetPosition(Vec3(4, 9, 0));
    engine::DestroyNow(late);
    scene.Steps(1);
    EXPECT_EQ(At(scene.world, Vec3(2, 9, 0)), Just("middle"));
    EXPECT_EQ(At(scene.world, Vec3(4, 9, 0)), Just("last"));
    EXPECT_TRUE(At(scene.world, Vec3(6, 5, 0)).empty());
  }
}

// A collider on its body's own object is carried by the body's push; when a body comes to its
// object or leaves it, the collider keeps following every move, grown or shrunk with the
// object's scale, both as part of the body and as a static collider again.
TEST(IncrementalSync, AColliderFollowsItsObjectAsABodyComesAndGoes) {
  for (bool autoSync : {false, true}) {
    SCOPED_TRACE(autoSync ? "queries sync" : "SyncTransforms");
    PhysicsScene scene;
    scene.world.autoSyncTransforms = autoSync;
    SceneObject* object = Make("object", Kind::STATIC, Vec3(0));
    scene.Steps(1);
    auto* body = object->Add<RigidBody>();
    body->SetKinematic(true);
    scene.world.SyncTransforms();
    auto moveAndLook = [&](Vec3 where) {
      object->GetTransform().SetPosition(where);
      if (!autoSync) scene.world.SyncTransforms();
      return At(scene.world, where);
    };
    EXPECT_EQ(moveAndLook(Vec3(2, 0, 0)), Just("object")) << "with a new body";
    object->GetTransform().SetLocalScale(Vec3(4));
    if (!autoSync) scene.world.SyncTransforms();
    EXPECT_EQ(At(scene.world, Vec3(3.5f, 0, 0)), Just("object")) << "grown with its body";
    body->SetEnabled(false);
    scene.world.SyncTransforms();
    EXPECT_EQ(moveAndLook(Vec3(0, 6, 0)), Just("object")) << "static after its body left";
    EXPECT_TRUE(At(scene.world, Vec3(2, 0, 0)).empty());
    object->GetTransform().SetLocalScale(Vec3(1));
    if (!autoSync) scene.world.SyncTransforms();
    EXPECT_TRUE(At(scene.world, Vec3(0, 7.5f, 0)).empty()) << "shrunk as a static collider";
    body->SetEnabled(true);
    scene.Steps(1);
    EXPECT_EQ(moveAndLook(Vec3(0, 0, 5)), Just("object")) << "with its body back";
    EXPECT_TRUE(At(scene.world, Vec3(0, 6, 0)).empty());
  }
}

// Objects destroyed after a move and before the sync, at once or at the end of the frame,
// with their parents or alone, leave nothing behind; the others' moves still arrive.
TEST(IncrementalSync, DestroyedWhileMoved) {
  PhysicsScene scene;
  scene.world.autoSyncTransforms = false;
  SceneObject* parent = PhysicsScene::Spawn("parent", Vec3(0));
  Make("child", Kind::KINEMATIC, Vec3(0, 0, 0), parent);
  SceneObject* alone = Make("alone", Kind::DYNAMIC, Vec3(3, 0, 0));
  SceneObject* later = Make("later", Kind::STATIC, Vec3(6, 0, 0));
  SceneObject* keeper = Make("keeper", Kind::KINEMATIC, Vec3(9, 0, 0));
  scene.Steps(1);

  parent->GetTransform().SetPosition(Vec3(0, 5, 0));
  alone->GetTransform().SetPosition(Vec3(3, 5, 0));
  later->GetTransform().SetPosition(Vec3(6, 5, 0));
  keeper->GetTransform().SetPosition(Vec3(9, 5, 0));
  engine::DestroyNow(parent);
  engine::DestroyNow(alone);
  engine::Destroy(later);
  scene.Steps(1);
  scene.world.SyncTransforms();
  for (float x : {0.0f, 3.0f, 6.0f}) {
    EXPECT_TRUE(At(scene.world, Vec3(x, 5, 0)).empty()) << x;
    EXPECT_TRUE(At(scene.world, Vec3(x, 0, 0)).empty()) << x;
  }
  EXPECT_EQ(At(scene.world, Vec3(9, 5, 0)), Just("keeper"));
  EXPECT_EQ(scene.world.BodyCount(), 1);
  EXPECT_EQ(scene.world.ColliderCount(), 1);
}

// The frame the incremental sync is for: many movers, each moving and then querying, with
// queries syncing on their own. Every query sees every move made before it.
TEST(IncrementalSync, EachMoverMovesThenQueries) {
  PhysicsScene scene;
  std::vector<SceneObject*> movers;
  for (int i = 0; i < 40; ++i)
    movers.push_back(Make("mover" + std::to_string(i), i % 2 ? Kind::KINEMATIC : Kind::STATIC,
                          Vec3(2.0f * i, 0, 0)));
  for (int frame = 1; frame <= 3; ++frame) {
    for (int i = 0; i < static_cast<int>(movers.size()); ++i) {
      movers[i]->GetTransform().SetPosition(Vec3(2.0f * i, 2.0f * frame, 0));
      ASSERT_EQ(At(scene.world, Vec3(2.0f * i, 2.0f * frame, 0)), Just(movers[i]->name));
      ASSERT_TRUE(At(scene.world, Vec3(2.0f * i, 2.0f * (frame - 1), 0)).empty());
      if (i > 0) {
        ASSERT_EQ(At(scene.world, Vec3(2.0f * (i - 1), 2.0f * frame, 0)),
                  Just(movers[i - 1]->name));
      }
    }
    scene.Steps(1);
  }
}

}  // namespace
