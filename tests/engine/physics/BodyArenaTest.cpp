#include "engine/physics/BodyArena.h"

#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using engine::BodyArena;

std::uintptr_t Address(const BodyArena::Body& body) {
  return reinterpret_cast<std::uintptr_t>(body.get());
}

// Bodies made one after another lie side by side, each on a cache line of its own, across the
// arena's blocks; a freed place is the next one handed out, and the body made there works.
TEST(BodyArena, MakesBodiesSideBySideAndReusesFreedPlaces) {
  auto arena = std::make_shared<BodyArena>();
  btEmptyShape shape;
  std::vector<BodyArena::Body> bodies;
  for (int i = 0; i < 130; ++i) bodies.push_back(BodyArena::Make(arena, &shape));
  const std::uintptr_t step = Address(bodies[1]) - Address(bodies[0]);
  EXPECT_GE(step, sizeof(btRigidBody));
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(Address(bodies[i]) % 64, 0u) << i;
    if (i % 64 != 0) {
      EXPECT_EQ(Address(bodies[i]) - Address(bodies[i - 1]), step) << i;
    }
  }
  const std::uintptr_t freed = Address(bodies[70]);
  bodies[70].reset();
  bodies[70] = BodyArena::Make(arena, &shape);
  EXPECT_EQ(Address(bodies[70]), freed);
  EXPECT_EQ(bodies[70]->getCollisionShape(), &shape);
  EXPECT_EQ(bodies[70]->getInvMass(), 0.0f);
}

// Collider shapes of every kind come from their own pool, side by side, and work as made.
TEST(BodyArena, MakesShapesSideBySide) {
  auto arena = std::make_shared<BodyArena>();
  std::vector<BodyArena::Shape> shapes;
  shapes.push_back(BodyArena::MakeShape<btSphereShape>(arena, 0.5f));
  shapes.push_back(BodyArena::MakeShape<btCapsuleShapeX>(arena, 0.25f, 1.0f));
  shapes.push_back(BodyArena::MakeShape<btCapsuleShapeZ>(arena, 0.25f, 1.0f));
  shapes.push_back(BodyArena::MakeShape<btCapsuleShape>(arena, 0.25f, 1.0f));
  shapes.push_back(BodyArena::MakeShape<btBoxShape>(arena, btVector3(1, 2, 3)));
  const auto first = reinterpret_cast<std::uintptr_t>(shapes[0].get());
  const auto step = reinterpret_cast<std::uintptr_t>(shapes[1].get()) - first;
  btVector3 low;
  btVector3 high;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(shapes[i].get()), first + i * step) << i;
    shapes[i]->getAabb(btTransform::getIdentity(), low, high);
    const btVector3 size = high - low;
    EXPECT_GT(size[size.maxAxis()], 0.9f) << i;
  }
  EXPECT_NEAR(high.z() - low.z(), 6.0f, 0.1f);  // the box
  const void* freed = shapes[2].get();
  shapes[2].reset();
  EXPECT_EQ(BodyArena::MakeShape<btSphereShape>(arena, 1.0f).get(), freed);
}

// A body that left its world may outlive it: the arena lasts as long as its last body.
TEST(BodyArena, ABodyKeepsItsArenaAlive) {
  btEmptyShape shape;
  BodyArena::Body body;
  {
    auto arena = std::make_shared<BodyArena>();
    body = BodyArena::Make(arena, &shape);
  }
  body->setLinearVelocity(btVector3(1, 2, 3));
  EXPECT_EQ(body->getLinearVelocity().y(), 2.0f);
  body.reset();
}

}  // namespace
