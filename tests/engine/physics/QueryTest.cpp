/*
 * Checks the world's queries: SphereCast, OverlapCapsule and Raycast. Each test places a few
 * colliders, asks, and compares the names, distances, points or normals with values worked out by
 * hand. The first two fill the caller's buffer and return how many entries they wrote, while
 * Raycast gives one hit or false. No order is expected of the buffered results, so their names are
 * sorted before they are compared. None of the tests steps the world: a query must see objects as
 * they stand when it is asked.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::Collider;
using engine::Hit;
using engine::Layers;
using engine::QueryTriggers;
using engine::Vec3;
using physics_test::Names;
using physics_test::PhysicsScene;

using Strings = std::vector<std::string>;

// Each test gets a fresh scene and empty buffers. 16 entries are more than any test here places,
// so results are dropped only where a shorter span is passed.
class Query : public ::testing::Test {
 protected:
  PhysicsScene scene;
  std::array<Hit, 16> hits{};
  std::array<Collider*, 16> found{};
};

TEST_F(Query, SphereCastReportsEveryColliderAlongTheSweep) {
  for (int i = 1; i <= 4; ++i)
    scene.Sphere(PhysicsScene::Spawn("s" + std::to_string(i), Vec3(0, 0, 2.0f * i)), 0.5f);
  // Two that must be missed: this one is 3 m off the path, where 0.5 + 0.2 = 0.7 would touch, and
  // the next lies past the reach of 20.
  scene.Sphere(PhysicsScene::Spawn("aside", Vec3(3, 0, 4)), 0.5f);
  scene.Sphere(PhysicsScene::Spawn("beyond", Vec3(0, 0, 30)), 0.5f);

  const int count = scene.world.SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 20.0f, hits);
  ASSERT_EQ(count, 4);
  EXPECT_EQ(Names(hits.data(), count), (Strings{"s1", "s2", "s3", "s4"}));
  for (int i = 0; i < count; ++i) {
    const float z = hits[i].collider->GetTransform().Position().z;
    // The distance is how far the moving ball's centre gets: at contact the centres are 0.5 + 0.2
    // = 0.7 apart, so s1 at z = 2 is hit after 1.3. The point lies on the surface of the sphere
    // hit, at z = 1.5.
    EXPECT_NEAR(hits[i].distance, z - 0.7f, 1e-4f);
    EXPECT_NEAR(hits[i].point.z, z - 0.5f, 1e-4f);
    EXPECT_NEAR(hits[i].normal.z, -1.0f, 1e-4f);
  }
}

TEST_F(Query, EachColliderOfABodyIsItsOwnHit) {
  auto* enemy = PhysicsScene::Spawn("Enemy", Vec3(0, 0, 5));
  auto* body = enemy->Add<engine::RigidBody>();
  body->SetKinematic(true);
  for (int i = 0; i < 3; ++i) {
    auto* part = PhysicsScene::Spawn("part" + std::to_string(i), Vec3(0, 0, 5.0f + i), enemy);
    scene.Capsule(part, 0.3f, 1.0f);
  }
  // The capsules stand at z = 5, 6 and 7 on one body. They give three hits, not one for the body,
  // which the caller finds through AttachedBody.
  const int count = scene.world.SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 20.0f, hits);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(Names(hits.data(), count), (Strings{"part0", "part1", "part2"}));
  for (int i = 0; i < count; ++i) EXPECT_EQ(hits[i].collider->AttachedBody(), body);
}

TEST_F(Query, ShapesTouchedAtTheStartAreHitsAtDistanceZero) {
  scene.Sphere(PhysicsScene::Spawn("around", Vec3(0)), 1.0f);
  scene.Sphere(PhysicsScene::Spawn("ahead", Vec3(0, 0, 5)), 1.0f);
  const int count = scene.world.SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 10.0f, hits);
  ASSERT_EQ(count, 2);
  for (int i = 0; i < count; ++i) {
    const bool around = hits[i].collider->Owner().name == "around";
    // The ball starts inside "around", hence 0; "ahead" is touched after 5 - 1 - 0.2 = 3.8.
    EXPECT_NEAR(hits[i].distance, around ? 0.0f : 3.8f, 1e-4f);
  }
}

TEST_F(Query, ResultsBeyondTheBufferAreDroppedNotWrittenPastIt) {
  for (int i = 0; i < 10; ++i) scene.Sphere(PhysicsScene::Spawn("s", Vec3(0, 0, 2.0f + i)), 0.3f);
  // A query can't give a negative distance, so any entry written past the end of the span would
  // show.
  Hit sentinel;
  sentinel.distance = -7.0f;
  hits.fill(sentinel);
  found.fill(nullptr);
  // Ten spheres lie on the path but the span holds four: the count returned is of hits written,
  // not of hits met. Which four they are is left open.
  EXPECT_EQ(scene.world.SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 50.0f, std::span(hits).first(4)),
            4);
  for (std::size_t i = 4; i < hits.size(); ++i) EXPECT_EQ(hits[i].distance, -7.0f);
  EXPECT_EQ(
      scene.world.OverlapCapsule(Vec3(0, 0, 0), Vec3(0, 0, 20), 1.0f, std::span(found).first(3)),
      3);
  for (std::size_t i = 3; i < found.size(); ++i) EXPECT_EQ(found[i], nullptr);
  // An empty span has room for nothing and gives 0, although there is plenty to hit.
  EXPECT_EQ(scene.world.SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), 50.0f, std::span<Hit>()), 0);
}

TEST_F(Query, MasksAndTriggersFilterResults) {
  auto* enemy = PhysicsScene::Spawn("enemy", Vec3(0, 0, 3));
  enemy->SetLayer(Layers::Index("Enemy"));
  scene.Sphere(enemy, 0.5f);
  auto* hidden = PhysicsScene::Spawn("hidden", Vec3(0, 0, 5));
  hidden->SetLayer(Layers::Index("NoQuery"));
  scene.Sphere(hidden, 0.5f);
  auto* zone = PhysicsScene::Spawn("zone", Vec3(0, 0, 7));
  scene.Sphere(zone, 0.5f)->SetTrigger(true);
  scene.Sphere(PhysicsScene::Spawn("wall", Vec3(0, 0, 9)), 0.5f);

  const Vec3 from(0), ahead(0, 0, 1);
  // No mask is given, so the default one applies: "hidden" is left out for its NoQuery layer,
  // while the trigger "zone" counts.
  int n = scene.world.SphereCast(from, 0.1f, ahead, 20.0f, hits);
  EXPECT_EQ(Names(hits.data(), n), (Strings{"enemy", "wall", "zone"}));
  n = scene.world.SphereCast(from, 0.1f, ahead, 20.0f, Layers::Mask("Enemy"), hits);
  EXPECT_EQ(Names(hits.data(), n), (Strings{"enemy"}));
  n = scene.world.SphereCast(from, 0.1f, ahead, 20.0f, Layers::DefaultQueryMask(), hits,
                             QueryTriggers::IGNORE);
  EXPECT_EQ(Names(hits.data(), n), (Strings{"enemy", "wall"}));
  // A mask that is given replaces the default one, so naming NoQuery brings "hidden" back, and
  // "enemy" drops out because its layer isn't named.
  n = scene.world.SphereCast(from, 0.1f, ahead, 20.0f, Layers::Mask("NoQuery", "Default"), hits);
  EXPECT_EQ(Names(hits.data(), n), (Strings{"hidden", "wall", "zone"}));

  n = scene.world.OverlapCapsule(Vec3(0, 0, 0), Vec3(0, 0, 10), 0.2f, Layers::Mask("Enemy"), found);
  EXPECT_EQ(Names(found.data(), n), (Strings{"enemy"}));
  // With all bits set even NoQuery is searched; only the trigger is left out.
  n = scene.world.OverlapCapsule(Vec3(0, 0, 0), Vec3(0, 0, 10), 0.2f, ~0u, found,
                                 QueryTriggers::IGNORE);
  EXPECT_EQ(Names(found.data(), n), (Strings{"enemy", "hidden", "wall"}));
}

TEST_F(Query, OverlapCapsuleFindsWhatLiesWithinTheRadiusOfItsAxis) {
  // The rig's clear-way test: a tall capsule around the rig, as wide as the distance to the target.
  struct Placed {
    const char* name;
    Vec3 position;
  };
  // What counts is the nearest surface, not the centre. "edge" is 5.4 away, but its radius of 0.5
  // brings it to 4.9, inside the 5 m asked for, while "far" comes no nearer than 5.5. "above" is
  // 40 m up, yet only 1 m from the axis.
  for (const Placed& p : {Placed{"near", Vec3(2.5f, 0, 0)}, Placed{"above", Vec3(0, 40, 1)},
                          Placed{"far", Vec3(0, 0, 6)}, Placed{"edge", Vec3(0, 0, 5.4f)}}) {
    PhysicsScene::Capsule(PhysicsScene::Spawn(p.name, p.position), 0.5f, 2.0f);
  }
  PhysicsScene::Box(PhysicsScene::Spawn("crate", Vec3(-4.8f, 0, 0)), Vec3(1));
  const int n = scene.world.OverlapCapsule(Vec3(0, -50, 0), Vec3(0, 50, 0), 5.0f, found);
  EXPECT_EQ(Names(found.data(), n), (Strings{"above", "crate", "edge", "near"}));
}

TEST_F(Query, RaycastGivesTheNearestCollider) {
  // The farther box is made first, so that the order of creation can't give the right answer by
  // chance.
  PhysicsScene::Box(PhysicsScene::Spawn("far", Vec3(0, 0, 8)), Vec3(2));
  PhysicsScene::Box(PhysicsScene::Spawn("near", Vec3(0, 0, 4)), Vec3(2));
  auto* enemy = PhysicsScene::Spawn("enemy", Vec3(0, 0, 6));
  enemy->SetLayer(Layers::Index("Enemy"));
  PhysicsScene::Sphere(enemy, 0.5f);
  Hit hit;
  // The direction has length 2 on purpose: the distance must still come out in metres, 4 - 1 = 3
  // to the near face, and not in multiples of the direction.
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 2), 20.0f, hit));
  EXPECT_EQ(hit.collider->Owner().name, "near");
  EXPECT_NEAR(hit.distance, 3.0f, 1e-5f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
  // The mask lets the ray pass through "near" to the sphere behind it.
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f, hit, Layers::Mask("Enemy")));
  EXPECT_EQ(hit.collider->Owner().name, "enemy");
  // The near face is at z = 3, just out of a reach of 2.5.
  EXPECT_FALSE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), 2.5f, hit));
  EXPECT_FALSE(scene.world.Raycast(Vec3(0), Vec3(0, 1, 0), 20.0f, hit));
  // From inside a shape: that shape, at once.
  const Vec3 inside(0, 0.5f, 4.5f);
  ASSERT_TRUE(scene.world.Raycast(inside, Vec3(0, 0, 1), 20.0f, hit));
  EXPECT_EQ(hit.collider->Owner().name, "near");
  EXPECT_EQ(hit.distance, 0.0f);
  EXPECT_NEAR(glm::length(hit.point - inside), 0.0f, 1e-5f);
  // From inside, the normal points back along the ray. The box's face ahead, at z = 5, would have
  // given +1.
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
}

TEST_F(Query, TransformScaleSizesTheShapes) {
  // Sphere: the largest scale axis; capsule: its axis scale for the height, the larger other one
  // for the radius; box: every axis.
  auto* ball = PhysicsScene::Spawn("ball", Vec3(0, 0, 10));
  ball->GetTransform().SetLocalScale(Vec3(1, 3, 2));
  PhysicsScene::Sphere(ball, 0.5f);
  auto* pill = PhysicsScene::Spawn("pill", Vec3(10, 0, 0));
  pill->GetTransform().SetLocalScale(Vec3(2, 3, 1));
  PhysicsScene::Capsule(pill, 0.5f, 2.0f);
  auto* crate = PhysicsScene::Spawn("crate", Vec3(0, 10, 0));
  crate->GetTransform().SetLocalScale(Vec3(1, 4, 1));
  PhysicsScene::Box(crate, Vec3(1));

  Hit hit;
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f, hit));
  // The radius is 0.5 × 3, from the scale along y, although the ray comes along z, where the scale
  // is 2.
  EXPECT_NEAR(hit.distance, 10.0f - 1.5f, 1e-4f);
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(1, 0, 0), 20.0f, hit));
  EXPECT_NEAR(hit.distance, 10.0f - 1.0f, 1e-4f);  // radius 0.5 × max(2, 1)
  ASSERT_TRUE(scene.world.Raycast(Vec3(10, 10, 0), Vec3(0, -1, 0), 20.0f, hit));
  EXPECT_NEAR(hit.distance, 10.0f - 3.0f, 1e-4f);  // half height 1 × 3
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 1, 0), 20.0f, hit));
  // The box is 1 × 4 high, so its lower face is 2 below its centre.
  EXPECT_NEAR(hit.distance, 10.0f - 2.0f, 1e-4f);

  // A child inherits its parent's scale.
  auto* child = PhysicsScene::Spawn("child", Vec3(0, 0, -10), crate);
  PhysicsScene::Sphere(child, 0.5f);
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, -1), 20.0f, hit));
  // The child has no scale of its own; the crate's largest axis makes its radius 0.5 × 4 = 2.
  EXPECT_NEAR(hit.distance, 10.0f - 2.0f, 1e-4f);
}

TEST_F(Query, SizesChangedAtRunTimeApplyToTheNextQuery) {
  for (bool autoSync : {true, false}) {
    // Edits to a shape must reach the next query with this switched off too, without a step in
    // between.
    scene.world.autoSyncTransforms = autoSync;
    auto* part = PhysicsScene::Spawn("part", Vec3(0, 0, 5));
    auto* sphere = PhysicsScene::Sphere(part, 0.5f);
    Hit hit;
    ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f, hit));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    sphere->SetRadius(1.5f);
    ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-4f) << "autoSync " << autoSync;

    auto* box = PhysicsScene::Box(PhysicsScene::Spawn("box", Vec3(0, 5, 0)), Vec3(1));
    box->SetSize(Vec3(1, 4, 1));
    box->SetCenter(Vec3(0, -1, 0));
    ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 1, 0), 20.0f, hit));
    // The centre moves down from y = 5 to 4, and half the new height of 4 puts the lower face at y
    // = 2.
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f) << "autoSync " << autoSync;
    // Both rounds share one scene. Left in place, the sphere of radius 1.5 would be hit at 3.5 in
    // the second round, where 4.5 is expected.
    engine::DestroyNow(part);
    engine::DestroyNow(&box->Owner());
  }
}

TEST_F(Query, UnusableInputGivesNothing) {
  // Stands in the way of the casts along z, so that an empty answer comes from the bad input and
  // not from an empty world.
  PhysicsScene::Sphere(PhysicsScene::Spawn("s", Vec3(0, 0, 2)), 0.5f);
  engine::LogCapture log(true);
  Hit hit;
  EXPECT_EQ(scene.world.SphereCast(Vec3(0), 0.2f, Vec3(0), 10.0f, hits), 0);
  EXPECT_EQ(scene.world.SphereCast(Vec3(NAN, 0, 0), 0.2f, Vec3(0, 0, 1), 10.0f, hits), 0);
  EXPECT_EQ(scene.world.OverlapCapsule(Vec3(0), Vec3(0, 0, INFINITY), 1.0f, found), 0);
  EXPECT_FALSE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), NAN, hit));
  // Four queries are refused above but only three errors are logged, so one of them is turned down
  // without an error.
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Error), 3);
  // An infinite reach is a long one.
  EXPECT_EQ(scene.world.SphereCast(Vec3(0), 0.2f, Vec3(0, 0, 1), INFINITY, hits), 1);
}

}  // namespace
