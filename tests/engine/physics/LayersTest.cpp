/*
 * Checks the layer table: names to indices and bit masks, the default query mask and the collision
 * matrix. The table is global, so each test starts from Reset.
 */
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using engine::Layers;

TEST(Layers, DefaultsNameTheGamesLayers) {
  Layers::Reset();
  EXPECT_EQ(Layers::Index("Default"), 0);
  EXPECT_EQ(Layers::Index("NoQuery"), 1);
  EXPECT_EQ(Layers::Index("Ignore Raycast"), 2);
  EXPECT_EQ(Layers::Index("UI"), 5);
  EXPECT_EQ(Layers::Index("Enemy"), 8);
  EXPECT_EQ(Layers::Index("Player"), 9);
  EXPECT_EQ(Layers::Index(""), -1) << "unused layers have no name to find";
  EXPECT_EQ(Layers::Index("Nope"), -1);
  EXPECT_EQ(Layers::Name(9), "Player");
  EXPECT_EQ(Layers::Name(40), "");
  EXPECT_TRUE(Layers::Collide(8, 8));
  EXPECT_TRUE(Layers::Collide(0, 31));
  // Layers run from 0 to 31, so 32 is out of range and collides with nothing.
  EXPECT_FALSE(Layers::Collide(0, 32));
}

TEST(Layers, MasksOfNamesAndTheDefaultQueryMask) {
  Layers::Reset();
  EXPECT_EQ(Layers::Mask("Enemy"), 1u << 8);
  EXPECT_EQ(Layers::Mask("Enemy", "Player", "Default"), (1u << 8) | (1u << 9) | 1u);
  EXPECT_EQ(Layers::DefaultQueryMask(), ~(1u << 1));
  engine::LogCapture log(true);
  // An unknown name adds no bit and logs a warning; the known names still count.
  EXPECT_EQ(Layers::Mask("Enemy", "Ghosts"), 1u << 8);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "No layer is called 'Ghosts'"));
}

TEST(Layers, TheCollisionMatrixStaysSymmetric) {
  Layers::Reset();
  Layers::SetCollide(8, 9, false);
  EXPECT_FALSE(Layers::Collide(9, 8));
  EXPECT_EQ(Layers::CollisionMask(8), ~(1u << 9));
  Layers::SetCollide(9, 8, true);
  EXPECT_TRUE(Layers::Collide(8, 9));
  // Puts the defaults back, since the table outlives the test.
  Layers::Reset();
}

}  // namespace
