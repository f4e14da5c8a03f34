/*
 * Checks that physics values written as data reach the running world: the colliders and body of a
 * cloned crate template, and the layer names and collision matrix of the project settings. The
 * first test reads fixture assets, the second the game's source assets, and the third fills its
 * settings in code. Applying settings changes global tables, so the tests that do it reset them at
 * the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Clone.h"
#include "engine/assets/ContentChecks.h"
#include "engine/core/Log.h"
#include "engine/core/SortingLayers.h"
#include "engine/physics/ProjectSettings.h"
#include "tests/engine/physics/PhysicsTestHelpers.h"

namespace {

using engine::Hit;
using engine::Layers;
using engine::LayerSettings;
using engine::ProjectSettings;
using engine::Vec3;
using physics_test::PhysicsScene;

TEST(PhysicsContent, AuthoredFieldsShapeTheCopiesOfATemplate) {
  PhysicsScene scene;
  engine::AssetDatabase database(PUFFBALL_TEST_FIXTURES "/physics");
  const engine::SceneObject* original = database.LoadTemplate("templates/Crate.template.json");
  ASSERT_NE(original, nullptr);
  EXPECT_EQ(scene.world.ColliderCount(), 0) << "a template never joins";
  // Started before the clone, because the copy's colliders log their warnings while it is being
  // made.
  engine::LogCapture log(true);
  engine::SceneObject* crate = engine::Clone(*original, nullptr);
  EXPECT_TRUE(log.Has(engine::LogLevel::Warning,
                      "SphereCollider on 'Handle': radius 0 is not positive; using 0.001"));

  Hit hit;
  // The box sits 1 m back on its centre: its near face is at z = 8.
  ASSERT_TRUE(scene.world.Raycast(Vec3(0), Vec3(0, 0, 1), 20.0f, hit, Layers::Mask("Enemy")));
  EXPECT_EQ(hit.collider->Owner().name, "Crate");
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  // The handle's capsule lies along z, 4 m long; the sensor is a trigger.
  ASSERT_TRUE(scene.world.Raycast(Vec3(0, -3, 20), Vec3(0, 0, -1), 20.0f, hit));
  EXPECT_EQ(hit.collider->Owner().name, "Handle");
  // Coming back from z = 20, a distance of 8 ends at z = 12: half the capsule's length of 4 beyond
  // a centre at z = 10.
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  EXPECT_TRUE(scene.world.Raycast(Vec3(0, 3, 0), Vec3(0, 0, 1), 20.0f, hit));
  EXPECT_TRUE(hit.collider->IsTrigger());
  // The same ray as above, with only the trigger in its way, so leaving triggers out leaves
  // nothing to hit.
  EXPECT_FALSE(scene.world.Raycast(Vec3(0, 3, 0), Vec3(0, 0, 1), 20.0f, hit, ~0u,
                                   engine::QueryTriggers::IGNORE));

  // No gravity, some drag.
  auto* body = crate->Get<engine::RigidBody>();
  EXPECT_EQ(body->Mass(), 5.0f);
  body->SetVelocity(Vec3(1, 0, 0));
  // 50 steps are 1 s. With a drag of 0.5 the speed falls to e^(-0.5 × 1), about 0.607 of the 1 m/s
  // given, and without gravity the height stays at 0.
  scene.Steps(50);
  EXPECT_NEAR(crate->GetTransform().Position().y, 0.0f, 1e-4f);
  EXPECT_NEAR(body->Velocity().x, std::exp(-0.5f), 1e-3f);
}

TEST(PhysicsContent, TheProjectSettingsAssetNamesTheLayers) {
  engine::AssetDatabase database(PUFFBALL_SOURCE_ASSETS);
  ASSERT_TRUE(ProjectSettings::ApplyFrom(database));
  EXPECT_FALSE(database.HasProblems());
  EXPECT_EQ(Layers::Index("Enemy"), 8);
  EXPECT_EQ(Layers::Index("Player"), 9);
  EXPECT_EQ(Layers::DefaultQueryMask(), ~(1u << 1));
  EXPECT_EQ(engine::SortingLayers::Rank("Background"), 0);
  EXPECT_EQ(engine::SortingLayers::DefaultRank(), 1);
  std::vector<engine::Problem> problems;
  // Runs the content checks over the game's own assets, so a fault in the data can fail this test
  // without any change in code.
  engine::ContentChecks::Run(database, problems);
  EXPECT_TRUE(problems.empty());
  Layers::Reset();
  engine::SortingLayers::Reset();
}

TEST(PhysicsContent, SettingsFaultsFallBackToTheDefaults) {
  ProjectSettings settings;
  settings.layers = {"Default", "Walls"};
  // All pairs collide to begin with. Row 3 is then too short and row 4 has the right length but a
  // wrong character, so both are faults; row 1 is valid and switches off layer 0 from its side
  // only.
  settings.collisionMatrix.assign(32, std::string(32, '1'));
  settings.collisionMatrix[3] = "0101";
  settings.collisionMatrix[4] = std::string(32, '0');
  settings.collisionMatrix[4][4] = 'x';
  settings.collisionMatrix[1] = std::string(32, '1');
  settings.collisionMatrix[1][0] = '0';
  std::vector<std::string> faults;
  const LayerSettings layers = settings.ToLayerSettings(&faults);
  EXPECT_EQ(faults,
            (std::vector<std::string>{"/collisionMatrix/3: needs 32 characters, each 0 or 1",
                                      "/collisionMatrix/4: needs 32 characters, each 0 or 1"}));
  EXPECT_EQ(layers.names[1], "Walls");
  EXPECT_EQ(layers.names[8], "") << "names not given are unused";
  // A faulty row is replaced by one that collides with everything, not read as far as it goes.
  EXPECT_EQ(layers.collisionMasks[3], 0xFFFFFFFFu);
  // The character at index n sets bit n, so a leading '0' clears the lowest bit: 0xFFFFFFFE.
  EXPECT_EQ(layers.collisionMasks[1], 0xFFFFFFFEu);

  // Applied, a pair collides only when both of its entries say so.
  Layers::Apply(layers);
  // Row 0 still allows layer 1, but row 1 forbids layer 0, and one refusal is enough in both
  // directions.
  EXPECT_FALSE(Layers::Collide(0, 1));
  EXPECT_FALSE(Layers::Collide(1, 0));
  EXPECT_TRUE(Layers::Collide(2, 3));
  // The given names replace the default ones instead of adding to them.
  EXPECT_EQ(Layers::Index("Enemy"), -1);
  Layers::Reset();

  settings.layers.assign(33, "x");
  settings.collisionMatrix.resize(5);
  faults.clear();
  (void)settings.ToLayerSettings(&faults);
  // Only the first two faults are compared: the five rows kept still include the broken rows 3 and
  // 4.
  EXPECT_EQ(faults.front(), "/layers: 33 names given; there are 32 layers");
  EXPECT_EQ(faults[1], "/collisionMatrix: 5 rows given; it needs 32");
}

}  // namespace
