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
