/*
 * Draws a box, a sphere and a capsule through a recorder that stores lines instead of showing
 * them, then assigns each line to the shape both its ends touch. The shapes stand well apart, so a
 * line can match only one of them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/ShapeTests.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::Vec3;
using physics_test::PhysicsScene;

struct Segment {
  Vec3 from;
  Vec3 to;
  engine::Colour colour;
};

class LineRecorder : public engine::PhysicsDebugDraw {
 public:
  std::vector<Segment> lines;
  void Line(Vec3 from, Vec3 to, engine::Colour colour) override {
    lines.push_back({from, to, colour});
  }
};

TEST(DebugDraw, EveryShapeIsOutlinedOnItsSurface) {
  PhysicsScene scene;
  auto* crate = PhysicsScene::Spawn("crate", Vec3(0, 0, 5));
  crate->GetTransform().SetEuler(Vec3(10, 30, 0));
  PhysicsScene::Box(crate, Vec3(1, 2, 3));
  auto* ball = PhysicsScene::Spawn("ball", Vec3(4, 0, 0));
  // The ball is the only trigger, which the colour check at the end depends on.
  PhysicsScene::Sphere(ball, 0.7f)->SetTrigger(true);
  auto* pill = PhysicsScene::Spawn("pill", Vec3(-4, 0, 0));
  PhysicsScene::Capsule(pill, 0.3f, 2.0f)->SetAxis(engine::CapsuleCollider::Direction::Z);
  pill->Add<engine::RigidBody>();

  LineRecorder recorder;
  scene.world.DrawShapes(recorder);
  std::vector<const engine::Collider*> colliders = {
      crate->Get<engine::Collider>(), ball->Get<engine::Collider>(), pill->Get<engine::Collider>()};
  std::vector<int> counts(3, 0);
  for (const Segment& line : recorder.lines) {
    bool onSome = false;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      const auto& shape = colliders[i]->Shape();
      // Distance from a point to the nearest point of the shape, zero when the point belongs to
      // it.
      const auto gap = [&](Vec3 p) {
        return glm::length(p - engine::ShapeTests::ClosestPoint(shape, p));
      };
      // Both ends lie on the shape (a point of a shape is its own nearest point).
      if (gap(line.from) < 1e-4f && gap(line.to) < 1e-4f) {
        onSome = true;
        ++counts[i];
      }
    }
    EXPECT_TRUE(onSome);
  }
  EXPECT_EQ(counts[0], 12);
  EXPECT_GT(counts[1], 24);
  EXPECT_GT(counts[2], 24);
  // Triggers are drawn in their own colour.
  EXPECT_NE(recorder.lines.front().colour, recorder.lines[13].colour);
}

}  // namespace
