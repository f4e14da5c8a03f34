/*
 * Tests the sphere cast, overlap and bounds of collision shapes against answers worked out by
 * other means. Small builders and a seeded random source supply the shapes. The cast is compared
 * with a slow march that measures through ClosestPoint, which the contact and bounds checks lean
 * on too. Overlap is judged by Bullet's GJK solver, and hand-computed cases pin down exact
 * distances and normals.
 */
#include "engine/physics/ShapeTests.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace {

using engine::CastContact;
using engine::ShapeKind;
using engine::ShapeTests;
using engine::Vec3;
using engine::WorldShape;

// Both segment ends sit on the centre, so code that reads a and b sees a capsule of zero length.
WorldShape Sphere(Vec3 c, float r) {
  WorldShape s;
  s.kind = ShapeKind::SPHERE;
  s.center = s.a = s.b = c;
  s.radius = r;
  return s;
}

// The ends a and b are the centres of the round caps, so the surface reaches r beyond them: ends
// at y -1 and 1 with r 0.5 span y -1.5 to 1.5.
WorldShape Capsule(Vec3 a, Vec3 b, float r) {
  WorldShape s;
  s.kind = ShapeKind::CAPSULE;
  s.a = a;
  s.b = b;
  s.center = (a + b) * 0.5f;
  s.radius = r;
  return s;
}

// Takes half sizes, so a half of 1 makes a box 2 wide. The segment ends and radius are not set
// here.
WorldShape Box(Vec3 c, Vec3 half, engine::Quat rotation = engine::IdentityQuat()) {
  WorldShape s;
  s.kind = ShapeKind::BOX;
  s.center = c;
  s.halfExtents = half;
  s.axes = glm::mat3_cast(rotation);
  return s;
}

float DistanceTo(const WorldShape& shape, Vec3 p) {
  return glm::length(p - ShapeTests::ClosestPoint(shape, p));
}

// Marches the sphere along the ray in small steps: the first step that touches.
bool MarchedCast(const WorldShape& shape, Vec3 o, float r, Vec3 d, float maxT, float& t) {
  constexpr float kStep = 1e-3f;
  for (float s = 0.0f; s <= maxT; s += kStep) {
    // The march reports the first sample at or after the touch, so it can be up to one step late
    // and can step over a brief graze. The small slack absorbs rounding at exact contact.
    if (DistanceTo(shape, o + d * s) <= r + 1e-5f) {
      t = s;
      return true;
    }
  }
  return false;
}

// All draws share one generator, so adding, removing or reordering a draw changes every later
// case.
class RandomShapes {
 public:
  explicit RandomShapes(unsigned seed) : rng_(seed) {}
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  Vec3 Point(float extent) {
    return Vec3(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent));
  }
  engine::Quat Rotation() {
    return glm::normalize(
        engine::Quat(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1)));
  }
  WorldShape Shape(int kind) {
    switch (kind % 3) {
      case 0:
        return Sphere(Point(1.0f), Uniform(0.2f, 1.0f));
      case 1: {
        const Vec3 c = Point(1.0f);
        // The half length may be close to zero, which also covers capsules that are nearly
        // spheres.
        const Vec3 half = Rotation() * Vec3(0, Uniform(0.0f, 1.0f), 0);
        return Capsule(c - half, c + half, Uniform(0.1f, 0.7f));
      }
      default:
        return Box(Point(1.0f), Vec3(Uniform(0.1f, 1.0f), Uniform(0.1f, 1.0f), Uniform(0.1f, 1.0f)),
                   Rotation());
    }
  }

 private:
  std::mt19937 rng_;
};

TEST(ShapeTests, SphereCastMatchesMarchingForEveryShapeKind) {
  RandomShapes random(7);
  int hits = 0;
  for (int i = 0; i < 600; ++i) {
    const WorldShape shape = random.Shape(i);
    // Every fourth case is a plain ray. Since 4 and 3 share no factor, rays meet each kind: i = 0
    // is a sphere, 4 a capsule, 8 a box.
    const float r = i % 4 == 0 ? 0.0f : random.Uniform(0.05f, 0.6f);
    const Vec3 origin = random.Point(4.0f);
    // Aim near the shape so that most casts touch, some graze and some miss.
    const Vec3 d = glm::normalize(shape.center + random.Point(1.2f) - origin);
    const float maxT = 8.0f;
    CastContact contact;
    const bool hit = ShapeTests::SphereCast(shape, origin, r, d, maxT, contact);
    float marched = 0.0f;
    const bool marchedHit = MarchedCast(shape, origin, r, d, maxT, marched);
    // Grazing casts may fall either way within the marching step.
    if (hit != marchedHit) {
      // Whichever method did report a hit supplies the distance, and the sphere there must be
      // barely touching. A clear hit that the other method missed fails here.
      ASSERT_LT(std::abs(DistanceTo(shape, origin + d * (hit ? contact.distance : marched)) - r),
                2e-3f)
          << "case " << i;
      continue;
    }
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(contact.distance, marched, 2e-3f) << "case " << i;
    const Vec3 centre = origin + d * contact.distance;
    EXPECT_NEAR(DistanceTo(shape, contact.point), 0.0f, 1e-4f)
        << "point on the surface, case " << i;
    // A cast that starts in contact may start at any depth, so its centre need not lie r away from
    // the contact point.
    if (contact.distance > 0.0f) {
      EXPECT_NEAR(glm::length(centre - contact.point), r, 2e-3f) << "case " << i;
      EXPECT_NEAR(glm::length(contact.normal), 1.0f, 1e-4f);
      EXPECT_LE(glm::dot(contact.normal, d), 1e-3f) << "normal faces the cast, case " << i;
    }
  }
  // Keeps the test from passing with hardly any hits compared.
  EXPECT_GT(hits, 250);
}

TEST(ShapeTests, CastStartingInContactReportsDistanceZero) {
  struct Case {
    WorldShape shape;
    Vec3 origin;
    float radius;
  };
  const Case cases[] = {
      {Sphere(Vec3(0), 1.0f), Vec3(0, 1.2f, 0), 0.3f},                // touching from outside
      {Capsule(Vec3(0, -1, 0), Vec3(0, 1, 0), 0.5f), Vec3(0), 0.1f},  // inside
      {Box(Vec3(0), Vec3(1)), Vec3(1.1f, 0, 0), 0.2f},
      {Box(Vec3(0), Vec3(1)), Vec3(0.5f, 0, 0), 0.0f},  // a ray starting inside
  };
  for (const Case& c : cases) {
    CastContact contact;
    ASSERT_TRUE(ShapeTests::SphereCast(c.shape, c.origin, c.radius, Vec3(0, 0, 1), 10.0f, contact));
    // Compared exactly, because a start in contact must give zero itself and not a tiny advance.
    EXPECT_EQ(contact.distance, 0.0f);
    EXPECT_NEAR(DistanceTo(c.shape, contact.point), 0.0f, 1e-5f);
  }
}

TEST(ShapeTests, BoxFaceEdgeAndCornerHitsOfASphereCast) {
  const WorldShape box = Box(Vec3(0), Vec3(1));
  struct Case {
    Vec3 origin;
    Vec3 direction;
    float distance;
    Vec3 normal;
  };
  const float corner = 1.0f / std::sqrt(3.0f);
  // The face is met at 5 - 1 - 0.5 = 3.5. On the edge case the centre passes 0.3 above the top, so
  // it stops sqrt(0.25 - 0.09) = 0.4 short of the edge, at 3.6, with normal (-0.8, 0.6, 0).
  const Case cases[] = {
      {Vec3(-5, 0, 0), Vec3(1, 0, 0), 3.5f, Vec3(-1, 0, 0)},                      // face
      {Vec3(-5, 1.3f, 0), Vec3(1, 0, 0), 5.0f - 1.0f - std::sqrt(0.25f - 0.09f),  // edge
       glm::normalize(Vec3(-std::sqrt(0.25f - 0.09f), 0.3f, 0))},
      {Vec3(-5, -5, -5), glm::normalize(Vec3(1)), 5.0f * std::sqrt(3.0f) - std::sqrt(3.0f) - 0.5f,
       -Vec3(corner)},  // corner
  };
  for (const Case& c : cases) {
    CastContact contact;
    ASSERT_TRUE(ShapeTests::SphereCast(box, c.origin, 0.5f, c.direction, 20.0f, contact));
    EXPECT_NEAR(contact.distance, c.distance, 1e-4f);
    EXPECT_NEAR(glm::length(contact.normal - c.normal), 0.0f, 1e-3f);
  }
  CastContact contact;
  // The first path runs 0.6 above the top face, more than the radius. The second would touch at
  // 3.5, just past its limit of 3.4.
  EXPECT_FALSE(ShapeTests::SphereCast(box, Vec3(-5, 1.6f, 0), 0.5f, Vec3(1, 0, 0), 20.0f, contact));
  EXPECT_FALSE(ShapeTests::SphereCast(box, Vec3(-5, 0, 0), 0.5f, Vec3(1, 0, 0), 3.4f, contact));
}

// Bullet's GJK as an independent judge of whether two convex shapes meet.
class GjkReference {
 public:
  // Distance between the cores (segments and boxes, margins left out), or -1 when they meet.
  static float CoreDistance(const WorldShape& a, const WorldShape& b) {
    auto shapeA = Core(a);
    auto shapeB = Core(b);
    btGjkEpaSolver2::sResults results;
    const bool apart = btGjkEpaSolver2::Distance(shapeA.get(), Placement(a), shapeB.get(),
                                                 Placement(b), btVector3(1, 0, 0), results);
    // The witnesses are the nearest points on each core. The -1 for meeting cores keeps the
    // caller's gap well below zero, so such pairs count as overlapping.
    return apart ? glm::length(Vec3(results.witnesses[0].x() - results.witnesses[1].x(),
                                    results.witnesses[0].y() - results.witnesses[1].y(),
                                    results.witnesses[0].z() - results.witnesses[1].z()))
                 : -1.0f;
  }

 private:
  static std::unique_ptr<btConvexShape> Core(const WorldShape& s) {
    if (s.kind == ShapeKind::BOX) {
      auto box = std::make_unique<btBoxShape>(
          btVector3(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z));
      // Bullet keeps a box's margin inside its half extents, so a query without margins would
      // otherwise see a smaller box.
      box->setMargin(0.0f);
      return box;
    }
    // Bullet's capsule height is the distance between the cap centres, not the full length.
    auto capsule = std::make_unique<btCapsuleShape>(s.radius, glm::length(s.b - s.a));
    return capsule;
  }
  static btTransform Placement(const WorldShape& s) {
    btTransform t;
    t.setIdentity();
    t.setOrigin(btVector3(s.center.x, s.center.y, s.center.z));
    if (s.kind == ShapeKind::BOX) {
      const glm::mat3& m = s.axes;
      // glm indexes by column first while btMatrix3x3 takes its values row by row, hence the
      // swapped indices.
      t.setBasis(btMatrix3x3(m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2],
                             m[2][2]));
    } else {
      // Bullet's capsule lies along y.
      const Vec3 span = s.b - s.a;
      const float length = glm::length(span);
      // A sphere has no span to normalise, and dividing by zero would spoil the transform. Any
      // axis serves it.
      const Vec3 axis = length > 1e-6f ? span / length : Vec3(0, 1, 0);
      const engine::Quat q = glm::rotation(Vec3(0, 1, 0), axis);
      t.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    }
    return t;
  }
};

// What the core distance leaves out: a box is all core, the others add their radius.
float Reach(const WorldShape& s) {
  return s.kind == ShapeKind::BOX ? 0.0f : s.radius;
}

TEST(ShapeTests, OverlapAgreesWithGjkForEveryPairOfKinds) {
  RandomShapes random(11);
  int overlaps = 0;
  int tested = 0;
  for (int i = 0; i < 2000; ++i) {
    WorldShape a = random.Shape(i);
    // Dividing by 3 holds the second kind while the first runs through all three, so every nine
    // cases cover all ordered pairs.
    WorldShape b = random.Shape(i / 3);
    const Vec3 offset = random.Point(1.5f);
    // Centre and ends must move together, since the placement reads the centre and the axis comes
    // from the ends.
    b.center += offset;
    b.a += offset;
    b.b += offset;
    // GJK works on capsules; a sphere is a capsule of no length.
    const float gap = GjkReference::CoreDistance(a, b) - Reach(a) - Reach(b);
    // Pairs this close to touching are skipped, as rounding could tip either answer.
    if (std::abs(gap) < 1e-3f) continue;
    ++tested;
    const bool expected = gap < 0.0f;
    overlaps += expected;
    EXPECT_EQ(engine::ShapeTests::Overlap(a, b), expected) << "case " << i << " gap " << gap;
    EXPECT_EQ(engine::ShapeTests::Overlap(b, a), expected) << "case " << i << " swapped";
  }
  EXPECT_GT(tested, 1800);
  EXPECT_GT(overlaps, 300);
  // Together with the check above, this demands more than 300 cases of each outcome, so a constant
  // answer cannot pass.
  EXPECT_LT(overlaps, tested - 300);
}

// Checks only that the bounds are large enough, not that they are tight.
TEST(ShapeTests, BoundsHoldTheShape) {
  RandomShapes random(3);
  for (int i = 0; i < 300; ++i) {
    const WorldShape shape = random.Shape(i);
    const engine::Aabb box = shape.Bounds();
    for (int k = 0; k < 20; ++k) {
      // Points of the surface: the nearest points to far-away probes.
      const Vec3 p = ShapeTests::ClosestPoint(shape, shape.center + random.Point(10.0f));
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, box.min - Vec3(1e-5f))) &&
                  glm::all(glm::lessThanEqual(p, box.max + Vec3(1e-5f))));
    }
  }
}

}  // namespace
