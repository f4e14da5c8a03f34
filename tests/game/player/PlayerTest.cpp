/*
 * Takes a clone of the fixture's rig prefab through level sections and checks how it picks
 * waypoints, reports the end of a section, turns with the aim and dies. PrepareSection sets the
 * target waypoint and the distances that ForceNextWaypoint and EndLevel then work from, so it has
 * to be called before them. The waypoint tests run no frames; those on turning and on physical
 * contact do, so that the rig and the triggers get updated.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/Clone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/AI.h"
#include "game/level/Section.h"
#include "game/player/FPSHoldInputsHandler.h"
#include "game/player/KillZone.h"
#include "game/player/Player.h"
#include "tests/game/GameTestWorld.h"

namespace {

using engine::Vec3;
using gametest::FieldOf;

class PlayerTest : public gametest::GameWorld {
 protected:
  PlayerTest() {
    dynamic = runtime.GetScene().FindRoot("Game")->FindChild("Dynamic");
    rig = engine::Clone(def->player.prefab.Get(), dynamic);
    rig->OnReachEnd.Add([this] { ++reachedEnd; });
  }

  // Clones a section template and shifts its root so that its first waypoint lands on start. The
  // rig is not moved, so start also decides the distance that PrepareSection will measure.
  Section* Place(const char* name, Vec3 start) {
    Section* section = engine::Clone(Template(name).Get(), dynamic);
    section->GetTransform().SetPosition(start - section->Start().LocalPosition());
    return section;
  }
  engine::Transform* Target() {
    return FieldOf<engine::Ref<engine::Transform>>(*rig, "targetWaypoint").TryGet();
  }

  engine::SceneObject* dynamic = nullptr;
  Player* rig = nullptr;
  int reachedEnd = 0;
};

TEST_F(PlayerTest, CreationTakesTheAimSensitivityAndStandsStill) {
  // A handler on its own starts at 30, so 45 shows that the rig has overwritten it on creation.
  EXPECT_EQ(rig->inputsHandler->sensibility, 45.0f);
  EXPECT_FALSE(FieldOf<bool>(*rig, "isAdvancing"));
  rig->StartMove();
  EXPECT_TRUE(FieldOf<bool>(*rig, "isAdvancing"));
}

TEST_F(PlayerTest, TheFirstSectionSkipsItsStartAndLaterOnesBeginThere) {
  Section* first = Place("Initial", Vec3(0));
  // The rig stands at the origin, right on this section's start, so index 0 would leave it nothing
  // to walk; index 1 lies 4 units away.
  rig->PrepareSection(first);
  EXPECT_EQ(rig->sectionWaypointIdx, 1);
  EXPECT_EQ(Target(), first->playerWaypoints[1].Get());
  EXPECT_EQ(FieldOf<engine::Ref<engine::Transform>>(*rig, "prevWaypoint").TryGet(),
            &first->Start());
  EXPECT_EQ(rig->initialDistanceToTarget, 4.0f);
  EXPECT_EQ(rig->lastDistanceToTarget, 4.0f);
  EXPECT_EQ(FieldOf<float>(*rig, "currentWaypointNearZoneRadius"), 1.5f);

  Section* hard = Place("Hard", Vec3(0, 0, 10));
  rig->PrepareSection(hard);
  EXPECT_EQ(rig->sectionWaypointIdx, 0);
  EXPECT_EQ(Target(), &hard->Start());
  EXPECT_EQ(rig->initialDistanceToTarget, 10.0f);
  EXPECT_EQ(reachedEnd, 0);
}

TEST_F(PlayerTest, AnAdvanceOrderIsKeptWhileWalkingAndUsedAtOnceWhenStanding) {
  rig->PrepareSection(Place("Initial", Vec3(0)));
  // The target is still 4 units off, so the order is counted for later instead of being spent.
  rig->ForceNextWaypoint();
  EXPECT_EQ(rig->forceAdvanceWaypointCount, 1);
  EXPECT_TRUE(FieldOf<bool>(*rig, "bypassSafeMove"));

  // Standing on the next section's start: the order moves the rig on at once.
  rig->forceAdvanceWaypointCount = 0;
  // The rig never left the origin, so a start placed there is at distance zero and counts as
  // reached.
  Section* hard = Place("Hard", Vec3(0));
  rig->PrepareSection(hard);
  EXPECT_EQ(rig->lastDistanceToTarget, 0.0f);
  rig->ForceNextWaypoint();
  EXPECT_EQ(rig->forceAdvanceWaypointCount, 0);
  EXPECT_EQ(rig->sectionWaypointIdx, 1);
  EXPECT_EQ(Target(), hard->playerWaypoints[1].Get());
  // That waypoint carries its own safe-zone radius.
  EXPECT_EQ(FieldOf<float>(*rig, "currentWaypointNearZoneRadius"), 4.0f);
}

TEST_F(PlayerTest, PassingTheLastWaypointRaisesOnReachEndOnce) {
  Section* hard = Place("Hard", Vec3(0));
  rig->PrepareSection(hard);  // the rig stands on the start and targets the end
  rig->GetTransform().SetPosition(hard->End().Position());
  rig->PrepareSection(hard);  // a later section: targets the start again
  // EndLevel moves the target from the start to the end, where the rig already stands. At distance
  // zero the next order passes the last waypoint at once, which clears the target and raises
  // OnReachEnd.
  rig->EndLevel();
  EXPECT_EQ(Target(), &hard->End());
  EXPECT_EQ(rig->lastDistanceToTarget, 0.0f);
  rig->ForceNextWaypoint();
  EXPECT_EQ(reachedEnd, 1);
  EXPECT_EQ(Target(), nullptr);
}

TEST_F(PlayerTest, EndLevelHeadsForTheLastWaypointAndDropsExplicitStops) {
  Section* climb = Place("Climb", Vec3(0, 0, 2));
  rig->PrepareSection(climb);
  ASSERT_TRUE(climb->waitForNextWaypointExplicit);
  // The target goes from index 1 to index 2, the last, and index 1 becomes the previous waypoint.
  // The stop flag is cleared on the section itself, which is a clone, so the template keeps its
  // own.
  rig->EndLevel();
  EXPECT_FALSE(climb->waitForNextWaypointExplicit);
  EXPECT_EQ(rig->sectionWaypointIdx, 2);
  EXPECT_EQ(Target(), &climb->End());
  EXPECT_EQ(FieldOf<engine::Ref<engine::Transform>>(*rig, "prevWaypoint").TryGet(),
            climb->playerWaypoints[1].Get());
}

TEST_F(PlayerTest, TheRigTurnsWithTheAimOnlyWhileTheFingerIsDownAndAimingIsOn) {
  FPSHoldInputsHandler& handler = *rig->inputsHandler;
  const engine::Quat start = rig->GetTransform().Rotation();
  handler.InputDown({0, 0, 0});
  handler.InputMove({0, 192, 0});
  runtime.Frame();
  EXPECT_EQ(rig->GetTransform().Rotation(), start);  // aiming still off

  handler.SetActive(true);
  // Switching on anchors the aim at the rig's present rotation, so a further move is needed before
  // there is a turn to see.
  handler.InputMove({96, 192, 0});
  runtime.Frame();
  EXPECT_LT(glm::length(rig->GetTransform().Euler() - handler.TargetRotation()), 1e-3f);

  const engine::Quat aimed = rig->GetTransform().Rotation();
  handler.InputUp();
  // A press and release between two frames leaves the finger up when the rig next updates, so its
  // rotation must stay exactly equal.
  handler.InputDown({0, 0, 0});
  handler.InputUp();
  runtime.Frame();
  EXPECT_EQ(rig->GetTransform().Rotation(), aimed);
}

TEST_F(PlayerTest, TheKillZoneKillsTheRigOnce) {
  std::vector<AI*> killers;
  rig->onKilled.Add([&](AI* chara) { killers.push_back(chara); });
  rig->StartMove();
  KillZone* zone = rig->Owner().FindDown<KillZone>();
  AI* enemy = engine::Clone(def->targetDef.dollPrefab.Get(), dynamic);
  zone->onKill.Invoke(enemy);
  zone->onKill.Invoke(enemy);
  EXPECT_TRUE(rig->Dead());
  EXPECT_FALSE(FieldOf<bool>(*rig, "isAdvancing"));
  EXPECT_EQ(killers, (std::vector<AI*>{enemy}));
}

}  // namespace

namespace {

TEST_F(PlayerTest, AnEnemyWalkingIntoTheKillZoneKillsTheRig) {
  std::vector<AI*> killers;
  rig->onKilled.Add([&](AI* chara) { killers.push_back(chara); });
  // The field holds a bit mask, not a layer index: 1 << 8 is 256, the bit of layer 8.
  EXPECT_EQ(FieldOf<int>(*rig, "enemyLayer"), 1 << 8);
  AI* enemy = engine::Clone(def->targetDef.dollPrefab.Get(), dynamic);
  enemy->GetTransform().SetPosition({0, 0, 10});
  auto* crate = engine::SceneObject::Create("Crate", dynamic);
  crate->Add<engine::BoxCollider>();
  crate->GetTransform().SetPosition({0, 0, 12});
  runtime.RunFrames(2);
  EXPECT_TRUE(killers.empty());

  crate->GetTransform().SetPosition({0, 0.5f, 0});  // no character: ignored
  runtime.RunFrames(2);
  EXPECT_TRUE(killers.empty());
  enemy->GetTransform().SetPosition({0, 0, 0.5f});
  runtime.RunFrames(2);
  EXPECT_EQ(killers, (std::vector<AI*>{enemy}));
  EXPECT_TRUE(rig->Dead());
}

// A warm-up releases the old rig, which lingers until the frame ends; one of the next level's
// enemies may stand where it stood. Its kill volume reports nobody any more.
TEST_F(PlayerTest, AReleasedRigsKillZoneReportsNoEnemy) {
  std::vector<AI*> killers;
  rig->onKilled.Add([&](AI* chara) { killers.push_back(chara); });
  KillZone* zone = rig->Owner().FindDown<KillZone>();
  AI* enemy = engine::Clone(def->targetDef.dollPrefab.Get(), dynamic);
  // A trigger is handed a collider, not an AI, so one is looked up on the enemy to call
  // OnTriggerEntered directly.
  auto* part = enemy->Owner().FindDown<engine::Collider>();
  ASSERT_NE(part, nullptr);
  // No frame runs after this, so zone still points at an existing object when it is called below;
  // DestroyNow would leave the pointer dangling.
  engine::Destroy(&rig->Owner());
  zone->OnTriggerEntered(*part);
  EXPECT_TRUE(killers.empty());
  EXPECT_FALSE(rig->Dead());
}
}  // namespace
