/*
 * Checks a Section by itself, built by hand in a bare runtime: the lowest waypoint height and the
 * spawn markers that Setup records, the start and end taken from the waypoint list, and the
 * completion hook. No controller is present, so each test calls the methods directly in the order
 * it needs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/flow/CoreDef.h"
#include "game/level/EnemySpawn.h"
#include "game/level/Section.h"

namespace {

// The waypoint is a child of the section with a local position, so its world height moves with the
// section. Call order is path order, as each one is appended to the list.
engine::Transform* AddWaypoint(Section& section, engine::Vec3 local) {
  auto* waypoint = engine::SceneObject::Create("Waypoint", &section.Owner());
  waypoint->GetTransform().SetLocalPosition(local);
  section.playerWaypoints.emplace_back(&waypoint->GetTransform());
  return &waypoint->GetTransform();
}

TEST(Section, SetupTakesTheLowestWorldHeightOfTheWaypoints) {
  engine::Runtime runtime;
  auto* root = engine::SceneObject::Create("Section");
  auto* section = root->Add<Section>();
  AddWaypoint(*section, {0, 3, 0});
  AddWaypoint(*section, {0, -0.5f, 4});
  AddWaypoint(*section, {0, 1.5f, 8});
  // Placed one metre down: the heights become 2, -1.5 and 0.5.
  root->GetTransform().SetPosition({10, -1, 0});
  section->Setup(CoreDef{});
  EXPECT_EQ(section->LowestPointY(), -1.5f);
  // Setup measures afresh wherever the section now is.
  root->GetTransform().SetPosition({10, 2, 0});
  section->Setup(CoreDef{});
  // The lowest waypoint is at -0.5 locally, and the section now stands at 2.
  EXPECT_EQ(section->LowestPointY(), 1.5f);
}

TEST(Section, StartAndEndAreTheFirstAndLastWaypoints) {
  engine::Runtime runtime;
  auto* section = engine::SceneObject::Create("Section")->Add<Section>();
  engine::Transform* only = AddWaypoint(*section, {1, 0, 0});
  EXPECT_EQ(&section->Start(), only);
  // A single waypoint serves as both ends.
  EXPECT_EQ(&section->End(), only);
  engine::Transform* last = AddWaypoint(*section, {2, 0, 0});
  EXPECT_EQ(&section->Start(), only);
  EXPECT_EQ(&section->End(), last);
}

TEST(Section, WithoutWaypointsStartAndEndAreErrorsAndSetupFindsNoLowPoint) {
  engine::Runtime runtime;
  auto* section = engine::SceneObject::Create("Section")->Add<Section>();
  EXPECT_THROW((void)section->Start(), std::out_of_range);
  EXPECT_THROW((void)section->End(), std::out_of_range);
  section->Setup(CoreDef{});
  // The search leaves the largest float in place when there is nothing to measure, so code reading
  // this value has to expect it.
  EXPECT_EQ(section->LowestPointY(), std::numeric_limits<float>::max());
}

TEST(Section, SetupBindsOnlyTheActiveSpawnMarkers) {
  engine::Runtime runtime;
  auto* first = engine::SceneObject::Create("First")->Add<Section>();
  auto* second = engine::SceneObject::Create("Second")->Add<Section>();
  AddWaypoint(*first, {});
  AddWaypoint(*second, {});
  // The markers sit one level further down, so Setup has to search below the section's direct
  // children.
  auto* group = engine::SceneObject::Create("Enemies", &second->Owner());
  auto* active = engine::SceneObject::Create("Spawn", group)->Add<EnemySpawn>();
  auto* inactiveObject = engine::SceneObject::Create("Spawn", group);
  auto* inactive = inactiveObject->Add<EnemySpawn>();
  auto* disabled = engine::SceneObject::Create("Spawn", group)->Add<EnemySpawn>();
  // Bound to another section beforehand, so that a marker Setup leaves alone can be told from one
  // it binds or clears.
  inactive->SetSection(first);
  disabled->SetSection(first);
  // Two separate ways to be switched off: one marker's whole object is inactive, while the other's
  // object stays active and only the component is disabled.
  inactiveObject->SetActive(false);
  disabled->SetEnabled(false);

  second->Setup(CoreDef{});
  EXPECT_EQ(active->GetSection(), second);
  EXPECT_EQ(inactive->GetSection(), first);
  EXPECT_EQ(disabled->GetSection(), first);
}

TEST(Section, OnCompleteActivatesItsObjectWhenSet) {
  engine::Runtime runtime;
  auto* section = engine::SceneObject::Create("Section")->Add<Section>();
  // With no object set this call has to pass without effect.
  section->OnComplete();
  // Created inactive, so being active at the end can only come from OnComplete.
  auto* reward = engine::SceneObject::Create("Reward", nullptr, false);
  section->toActivateOnComplete = reward;
  section->OnComplete();
  EXPECT_TRUE(reward->ActiveSelf());
}

// There is nothing to compare here; the test passes when neither call crashes or throws, the
// second one with a null section.
TEST(Section, TestSectionWithoutAnAppControllerDoesNothing) {
  engine::Runtime runtime;
  auto* section = engine::SceneObject::Create("Section")->Add<Section>();
  section->Test();
  Section::TestSection(nullptr);
}

}  // namespace
