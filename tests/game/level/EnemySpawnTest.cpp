/*
 * Checks what a spawn marker produces: an enemy cloned beside it at its world placement, from the
 * marker's own prefab or else from the tuning's. The first two tests call Spawn directly on a
 * marker in a cloned section, while the last goes through the core's warmup to show that an
 * inactive marker is passed over.
 */
#include <gtest/gtest.h>

#include "engine/assets/Clone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/enemies/AI.h"
#include "game/level/EnemySpawn.h"
#include "game/level/Section.h"
#include "tests/game/GameTestWorld.h"

namespace {

using EnemySpawnTest = gametest::GameWorld;

TEST_F(EnemySpawnTest, SpawnsBesideTheMarkerAtItsPlacement) {
  engine::SceneObject* dynamic = runtime.GetScene().FindRoot("Game")->FindChild("Dynamic");
  Section* section = engine::Clone(Template("Initial").Get(), dynamic);
  // Moved off the origin so that a spawn using local instead of world placement would show.
  section->GetTransform().SetPosition({10, -1, 3});
  EnemySpawn* marker = section->Owner().FindDown<EnemySpawn>();
  ASSERT_NE(marker, nullptr);
  const engine::Vec3 markerPosition = marker->GetTransform().Position();
  const engine::Quat markerRotation = marker->GetTransform().Rotation();

  AI* enemy = marker->Spawn(*def);
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->Owner().Parent(), marker->Owner().Parent());
  EXPECT_LT(glm::length(enemy->GetTransform().Position() - markerPosition), 1e-4f);
  // A quaternion and its negation are the same rotation, so the dot product may be near 1 or near
  // -1.
  EXPECT_GT(std::abs(glm::dot(enemy->GetTransform().Rotation(), markerRotation)), 0.9999f);
  EXPECT_EQ(enemy->Owner().name, "Enemy");
  EXPECT_EQ(enemy->layerLeftLeg, "LeftLeg");
  EXPECT_EQ(marker->GetTransform().Position(), markerPosition);
  EXPECT_EQ(marker->Owner().ChildCount(), 0);
}

TEST_F(EnemySpawnTest, AMarkerOfAKindOfItsOwnSpawnsThatKindAndTheOthersTheTuningsOwn) {
  engine::SceneObject* dynamic = runtime.GetScene().FindRoot("Game")->FindChild("Dynamic");
  // Another kind: the fixture's character renamed and slowed, standing in as a template.
  AI* brute = engine::Clone(def->targetDef.dollPrefab.Get(), dynamic);
  // The name and the speed scale tell later which template an enemy was cloned from.
  brute->Owner().name = "Brute";
  brute->walkSpeedScale = 0.5f;
  Section* section = engine::Clone(Template("Initial").Get(), dynamic);
  EnemySpawn* marker = section->Owner().FindDown<EnemySpawn>();
  ASSERT_NE(marker, nullptr);
  const struct {
    AI* prefab;
    const char* name;
    // A null prefab falls back to the definition's dollPrefab, which keeps the name Enemy and the
    // scale 1.
    float scale;
  } cases[] = {{brute, "Brute", 0.5f}, {nullptr, "Enemy", 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    marker->prefab = c.prefab;
    AI* enemy = marker->Spawn(*def);
    ASSERT_NE(enemy, nullptr);
    // The spawn has to be a copy, never the template itself.
    EXPECT_NE(enemy, brute);
    EXPECT_EQ(enemy->Owner().name, c.name);
    EXPECT_EQ(enemy->walkSpeedScale, c.scale);
    EXPECT_EQ(enemy->Owner().Parent(), marker->Owner().Parent());
  }
}

TEST_F(EnemySpawnTest, AnInactiveMarkerSpawnsNothingAtWarmup) {
  core->debugForcedLevel = {Template("Turn")};
  core->Warmup(0);
  // Index 0 holds the initial section, so the one forced section is at index 1.
  Section* turn = core->CurrentLevel()[1].Get();
  engine::SceneObject* enemies = turn->Owner().FindChild("Enemies");
  ASSERT_NE(enemies, nullptr);
  // Spawn, Sleeping, and the one enemy beside Spawn.
  ASSERT_EQ(enemies->ChildCount(), 3);
  EXPECT_NE(enemies->Child(2)->Get<AI>(), nullptr);
  // Still unbound, so the section's setup skipped this marker too.
  EXPECT_EQ(enemies->FindChild("Sleeping")->Get<EnemySpawn>()->GetSection(), nullptr);
  EXPECT_EQ(enemies->FindChild("Spawn")->Get<EnemySpawn>()->GetSection(), turn);
}

}  // namespace
