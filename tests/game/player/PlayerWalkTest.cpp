/*
 * Walks a player rig through cloned section prefabs and checks when it moves, waits and hops. The
 * fixture clones the rig under the scene's Dynamic object; a test places a section, hands it over
 * with PrepareSection, calls StartMove before the first walk, then lets frames pass and reads the
 * rig's position and counters. Enemies are put beside the path in states that do or do not hold
 * the rig back. Walking state is reached by name through FieldOf, to measure hops and to clear
 * what an earlier walk left behind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Clone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "game/enemies/AI.h"
#include "game/enemies/HitTarget.h"
#include "game/level/Section.h"
#include "game/player/Player.h"
#include "tests/game/GameTestWorld.h"

namespace {

using engine::Vec3;
using gametest::FieldOf;

// The rig walking the fixture sections: 4 m/s, frames of 0.25 s (1 m per frame).
class PlayerWalkTest : public gametest::GameWorld {
 protected:
  PlayerWalkTest() {
    dynamic = runtime.GetScene().FindRoot("Game")->FindChild("Dynamic");
    rig = engine::Clone(def->player.prefab.Get(), dynamic);
    rig->OnReachEnd.Add([this] { ++reachedEnd; });
    def->targetDef.destroyWhenPosY = 100.0f;
  }

  // Puts the section's start point, not its origin, at `start`, by taking off the start's local
  // offset: with a start 2 m ahead of the origin and a wanted z of 0, the section goes to z -2.
  // This counts on a section without rotation or scale.
  Section* Place(const char* name, Vec3 start) {
    Section* section = engine::Clone(Template(name).Get(), dynamic);
    section->GetTransform().SetPosition(start - section->Start().LocalPosition());
    return section;
  }
  AI* Enemy(Vec3 at) {
    AI* enemy = engine::Clone(def->targetDef.dollPrefab.Get(), dynamic);
    enemy->GetTransform().SetPosition(at);
    return enemy;
  }

  engine::SceneObject* dynamic = nullptr;
  Player* rig = nullptr;
  int reachedEnd = 0;
};

TEST_F(PlayerWalkTest, TheRigWaitsWhileABlockingCharacterIsNearerThanItsTarget) {
  // The target is waypoint 1 of the initial section, 4 m ahead; its near zone is 1.5 m.
  struct Case {
    const char* what;
    Vec3 at;
    std::function<void(AI&, Player&)> prepare;
    bool blocks;
  };
  // Both calls are needed to hold the rig back; two cases below make just one of them each and
  // expect it to walk on.
  auto walking = [](AI& enemy, Player& player) {
    enemy.ActiveAI(true);
    enemy.StartSection(nullptr, &player);
  };
  // An enemy blocks when it is nearer to the rig than the 4 m to the target, or inside the
  // target's near zone: 3 m blocks, 6 m does not, and z 5 is farther than 4 m but only 1 m from
  // the waypoint.
  const std::vector<Case> cases = {
      {"walking enemy 3 m beside the rig", Vec3(3, 0, 0), walking, true},
      {"walking enemy 6 m away, far from the waypoint", Vec3(6, 0, 0), walking, false},
      {"walking enemy just past the waypoint", Vec3(0, 0, 5), walking, true},
      {"enemy of a section not in play", Vec3(3, 0, 0),
       [](AI& enemy, Player& player) { enemy.StartSection(nullptr, &player); }, false},
      {"current enemy that may not walk yet", Vec3(3, 0, 0),
       [](AI& enemy, Player&) { enemy.ActiveAI(true); }, false},
      {"dying enemy still held back", Vec3(3, 0, 0),
       [&](AI& enemy, Player& player) {
         // `walking` is captured by reference, so it must outlive `cases`, which it does by being
         // declared first.
         walking(enemy, player);
         enemy.DieNow(enemy.topBody.Get());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rig->GetTransform().SetPosition(Vec3(0));
    rig->PrepareSection(Place("Initial", Vec3(0)));
    rig->StartMove();
    AI* enemy = Enemy(c.at);
    c.prepare(*enemy, *rig);
    runtime.Frame();
    // A free rig covers 1 m in this frame and a held one keeps the exact 0 it was placed at, so
    // comparing floats for equality works here.
    EXPECT_EQ(rig->GetTransform().Position().z == 0.0f, c.blocks)
        << rig->GetTransform().Position().z;
    engine::DestroyNow(&enemy->Owner());  // the band below keeps dead bodies in the scene
    // The same rig serves all cases; without this the next one would start with a waypoint of the
    // previous section.
    FieldOf<engine::Ref<engine::Transform>>(*rig, "prevWaypoint") = nullptr;
  }
}

TEST_F(PlayerWalkTest, ADeadBodyStopsBlockingOnceReleased) {
  def->targetDef.maxTimeBeforeForceDisableAI = 0.5f;
  rig->PrepareSection(Place("Initial", Vec3(0)));
  rig->StartMove();
  AI* enemy = Enemy(Vec3(3, 0, 0));
  enemy->ActiveAI(true);
  enemy->StartSection(nullptr, rig);
  enemy->DieNow(enemy->head.Get());
  runtime.Frame();  // 0.25 s of the 0.5 s left
  EXPECT_EQ(rig->GetTransform().Position().z, 0.0f);
  // Three frames make 0.75 s, past the limit of 0.5 s, so the body has been let go and the rig has
  // moved.
  runtime.RunFrames(2);
  EXPECT_FALSE(enemy->needDisable());
  EXPECT_GT(rig->GetTransform().Position().z, 0.0f);
}

TEST_F(PlayerWalkTest, TheFirstLegOfALaterSectionHopsHigher) {
  def->player.playerNormalJumpYMax = 0.5f;
  def->player.playerTransJumpYMax = 1.25f;
  // A flat curve gives the full hop height at any point of a leg, so one frame anywhere on it is
  // enough to measure.
  def->player.playerJumpYCurve = engine::Curve::Constant(1.0f);
  auto hop = [&] {
    return rig->GetTransform().Position().y - FieldOf<Vec3>(*rig, "moveStraightPos").y;
  };
  Section* first = Place("Initial", Vec3(0));
  rig->PrepareSection(first);
  rig->StartMove();
  runtime.Frame();
  EXPECT_FLOAT_EQ(hop(), 0.5f);  // the first section skips its start: a normal leg
  ASSERT_TRUE(runtime.RunUntil([&] { return reachedEnd == 1; }, 20));

  // The 3 m gap gives the rig a leg to the new section's start, about three frames long, and that
  // is the one with the higher hop.
  rig->PrepareSection(Place("Hard", first->End().Position() + Vec3(0, 0, 3)));
  runtime.Frame();
  EXPECT_FLOAT_EQ(hop(), 1.25f);
  EXPECT_EQ(rig->sectionWaypointIdx, 0);
  ASSERT_TRUE(runtime.RunUntil([&] { return rig->sectionWaypointIdx == 1; }, 20));
  runtime.Frame();
  EXPECT_FLOAT_EQ(hop(), 0.5f);
}

TEST_F(PlayerWalkTest, ExplicitAdvancesAreUsedAtTheNextWaypoints) {
  // Climb stops at every waypoint until told to go on: two orders carry the rig to its end.
  Section* climb = Place("Climb", Vec3(0));
  rig->PrepareSection(climb);
  rig->StartMove();
  // Given before the first step, the orders are kept in the count and used up at the stops, which
  // brings it from 2 back to 0.
  rig->ForceNextWaypoint();
  rig->ForceNextWaypoint();
  EXPECT_EQ(rig->forceAdvanceWaypointCount, 2);
  ASSERT_TRUE(runtime.RunUntil([&] { return reachedEnd == 1; }, 40));
  EXPECT_EQ(rig->forceAdvanceWaypointCount, 0);

  // Without an order the rig stands on its waypoint.
  rig->GetTransform().SetPosition(Vec3(0));
  FieldOf<engine::Ref<engine::Transform>>(*rig, "prevWaypoint") = nullptr;
  Section* again = Place("Climb", Vec3(0));
  rig->PrepareSection(again);
  // In 20 frames the rig could cover 20 m, so being at waypoint 1 afterwards means it has stopped
  // there and is not just passing.
  runtime.RunFrames(20);
  EXPECT_EQ(rig->sectionWaypointIdx, 1);
  EXPECT_LT(glm::distance(rig->GetTransform().Position(), again->playerWaypoints[1]->Position()),
            0.1f);
  EXPECT_EQ(reachedEnd, 1);
}

}  // namespace
