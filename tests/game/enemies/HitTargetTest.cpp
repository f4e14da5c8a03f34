#include "game/enemies/HitTarget.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/enemies/BalloonDir.h"
#include "game/enemies/ScaleCollider.h"
#include "tests/game/GameTestWorld.h"

namespace {

using engine::Vec3;
using gametest::FieldOf;

// Parts built by hand under the game root, each with a body: rest scale 1, full at 11, and a hit
// worth 1 (speed 4 over the fixture's frames of 0.25 s, the delta a hit outside a step reads).
class HitTargetTest : public gametest::GameWorld {
 protected:
  HitTargetTest() {
    def->targetDef.speedScaleUp = 4.0f;
    def->targetDef.speedScaleUpCube = 4.0f;
    def->targetDef.speedScaleDown = 2.0f;
    runtime.Frame();
    holder = engine::SceneObject::Create("Body", runtime.GetScene().FindRoot("Game"), false);
    drift = holder->Add<BalloonDir>();
  }

  // Parts named by letter, each adjacent to the parts `adjacency` lists for it, in order.
  void Build(const std::map<std::string, std::string>& adjacency) {
    for (const auto& [name, _] : adjacency) {
      auto* object = engine::SceneObject::Create(name, holder);
      // Flying bodies: simulated, without gravity, so a set velocity is what they keep.
      object->Add<engine::RigidBody>()->SetUseGravity(false);
      object->Add<engine::BoxCollider>();
      HitTarget* part = object->Add<HitTarget>();
      part->maxScale = 11;
      part->minScaleDown = 1;
      part->balloonDir = drift;
      parts[name] = part;
    }
    for (const auto& [name, list] : adjacency)
      for (char c : list) parts[name]->adjacentHitTarget.emplace_back(parts[std::string(1, c)]);
    holder->SetActive(true);
  }
  std::string Sizes() {
    std::string out;
    for (const auto& [name, part] : parts)
      out += name + "=" + std::to_string(static_cast<int>(part->Size())) + " ";
    return out;
  }

  engine::SceneObject* holder = nullptr;
  BalloonDir* drift = nullptr;
  std::map<std::string, HitTarget*> parts;
};

TEST_F(HitTargetTest, EachHitInflatesByOneStepUntilThePartIsFull) {
  Build({{"A", ""}});
  HitTarget& a = *parts["A"];
  std::vector<float> ratios;
  int deaths = 0;
  a.onHit.Add([&](float r) { ratios.push_back(r); });
  a.onDie.Add([&] { ++deaths; });
  for (int i = 0; i < 3; ++i) a.OnHit(1, false);
  EXPECT_FLOAT_EQ(a.Size(), 4.0f);
  ASSERT_EQ(ratios.size(), 3u);
  EXPECT_FLOAT_EQ(ratios[2], 0.3f);
  for (int i = 0; i < 6; ++i) a.OnHit(1, false);
  EXPECT_FALSE(a.Dead());
  a.OnHit(1, false);
  EXPECT_TRUE(a.Dead());
  EXPECT_EQ(deaths, 1);
  EXPECT_FLOAT_EQ(ratios.back(), 1.0f);

  // A part made at its full size has ratio 0 and dies on its first hit.
  holder->SetActive(false);
  auto* object = engine::SceneObject::Create("Full", holder);
  object->GetTransform().SetLocalScale(Vec3(11));
  HitTarget* full = object->Add<HitTarget>();
  full->maxScale = 11;
  holder->SetActive(true);
  EXPECT_EQ(full->Ratio(), 0.0f);
  full->OnHit(1, false);
  EXPECT_TRUE(full->Dead());
  EXPECT_EQ(full->Ratio(), 0.0f);
}

TEST_F(HitTargetTest, HitsOnAFullPartGoToTheLivingPartsOfTheFirstDepthThatHasOne) {
  // A touches B and C, B touches C and D: seen from A, depth-first, C is found through B.
  Build({{"A", "BC"}, {"B", "CD"}, {"C", ""}, {"D", ""}, {"E", ""}});
  HitTarget& a = *parts["A"];
  EXPECT_EQ(FieldOf<std::vector<int>>(a, "weightHitList"), (std::vector<int>{0, 1, 2, 2}));
  EXPECT_EQ(FieldOf<int>(a, "maxWeight"), 2);

  a.SetDead(true);
  a.OnHit(1, false);  // depth 1: B alone
  EXPECT_EQ(Sizes(), "A=1 B=2 C=1 D=1 E=1 ");
  parts["B"]->SetDead(true);
  a.OnHit(1, false);  // depth 2: C and D, each by one hit; E is of no tree of A's
  EXPECT_EQ(Sizes(), "A=1 B=2 C=2 D=2 E=1 ");
  parts["C"]->SetDead(true);
  parts["D"]->SetDead(true);
  a.OnHit(1, false);  // every part of the tree is full: nothing
  EXPECT_EQ(Sizes(), "A=1 B=2 C=2 D=2 E=1 ");
}

TEST_F(HitTargetTest, ALinkedPartForwardsItsHitsAndNeverChanges) {
  holder->SetActive(false);
  Build({{"A", ""}, {"L", ""}});
  holder->SetActive(false);
  parts["L"]->link = parts["A"];
  holder->SetActive(true);
  parts["L"]->OnHit(1, false);
  parts["L"]->makeMajorDir();
  runtime.Frame();
  EXPECT_EQ(Sizes(), "A=2 L=1 ");
  EXPECT_EQ(parts["L"]->Owner().Get<engine::RigidBody>()->Velocity(), Vec3(0));
}

TEST_F(HitTargetTest, AnObjectTakesOffOnceAndKeepsItsDirection) {
  def->targetDef.thresholdFlyCube = 0.2f;
  def->targetDef.addForceCube = 2.0f;
  def->targetDef.minMaxXForDirCube = {-1, 1};
  def->targetDef.minMaxYForDirCube = {0.5f, 1};
  def->targetDef.minMaxZForDirCube = {-1, 1};
  Build({{"O", ""}});
  HitTarget& box = *parts["O"];
  box.isObject = true;
  box.OnHit(1, false);
  EXPECT_FALSE(drift->active());
  box.OnHit(1, false);  // ratio 0.2
  ASSERT_TRUE(drift->active());
  const Vec3 direction = drift->dirFly();
  EXPECT_GE(direction.y, 0.5f);
  box.OnHit(1, false);
  runtime.RunFrames(3);
  EXPECT_EQ(drift->dirFly(), direction);
  // Until it deflates, the drift is as strong as the object is inflated.
  const engine::RigidBody& body = *box.Owner().Get<engine::RigidBody>();
  EXPECT_LT(glm::length(body.Velocity() - direction * box.Ratio() * 2.0f), 1e-4f);
}

TEST_F(HitTargetTest, DeflationStopsAtItsFloorWhileTheDriftKeepsItsStrength) {
  def->targetDef.SizeDown = true;
  def->targetDef.addForceUpLow = 1.0f;
  def->targetDef.forceDirWhenLowUp = Vec3(0, 2, 0);
  Build({{"A", ""}});
  HitTarget& a = *parts["A"];
  a.minScaleDown = 3;
  drift->hitTarget.emplace_back(&a);
  for (int i = 0; i < 5; ++i) a.OnHit(1, false);  // size 6, ratio 0.5
  a.makeMajorDir();
  EXPECT_EQ(drift->dirFly(), Vec3(0, 2, 0));
  runtime.RunFrames(10);  // 0.5 a frame down to the floor of 3
  EXPECT_FLOAT_EQ(a.Size(), 3.0f);
  EXPECT_FLOAT_EQ(a.Ratio(), 0.2f);
  runtime.Frame();
  const engine::RigidBody& body = *a.Owner().Get<engine::RigidBody>();
  EXPECT_LT(glm::length(body.Velocity() - Vec3(0, 1, 0)), 1e-4f);  // 2 × 0.5 × 1
}

TEST_F(HitTargetTest, EveryMajorPartPushesEachStepWhileItIsEnabled) {
  def->targetDef.addForceUpLow = 1.0f;
  def->targetDef.forceDirWhenLowUp = Vec3(0, 2, 0);
  Build({{"A", ""}, {"B", ""}, {"C", ""}});
  float x = 0.0f;
  for (const char* name : {"A", "B", "C"}) {
    parts[name]->GetTransform().SetPosition(Vec3(x += 5.0f, 0, 0));  // apart: no contacts
    parts[name]->OnHit(1, false);                                    // ratio 0.1
  }
  parts["A"]->makeMajorDir();
  parts["B"]->makeMajorDir();
  parts["B"]->makeMajorDir();  // made major again: the same push
  auto velocity = [&](const char* name) {
    return parts[name]->Owner().Get<engine::RigidBody>()->Velocity();
  };
  runtime.Frame();
  const Vec3 pushed(0, 0.2f, 0);  // 2 × 0.1 × 1
  EXPECT_LT(glm::length(velocity("A") - pushed), 1e-4f);
  EXPECT_LT(glm::length(velocity("B") - pushed), 1e-4f);
  EXPECT_EQ(velocity("C"), Vec3(0));  // not major: carries nothing

  // A switched-off part pushes nothing until it is back.
  parts["B"]->SetEnabled(false);
  parts["B"]->Owner().Get<engine::RigidBody>()->SetVelocity(Vec3(0));
  runtime.Frame();
  EXPECT_EQ(velocity("B"), Vec3(0));
  EXPECT_LT(glm::length(velocity("A") - pushed), 1e-4f);
  parts["B"]->SetEnabled(true);
  runtime.Frame();
  EXPECT_LT(glm::length(velocity("B") - pushed), 1e-4f);
}

TEST_F(HitTargetTest, TheDriftRisesUntilReleasedThenWanders) {
  def->targetDef.forceDirWhenLowUp = Vec3(0, 1, 0.5f);
  def->targetDef.minTimeChangeDir = 0.5f;
  def->targetDef.maxTimeChangeDir = 0.5f;
  def->targetDef.minMaxXForDir = {2, 3};
  def->targetDef.minMaxYForDir = {2, 3};
  def->targetDef.minMaxZForDir = {2, 3};
  Build({{"A", ""}});
  drift->Active(false);
  runtime.RunFrames(4);
  EXPECT_EQ(drift->dirFly(), Vec3(0, 1, 0.5f));
  EXPECT_TRUE(drift->isGoingUp());

  parts["A"]->CanRandomDir();
  EXPECT_FALSE(drift->isGoingUp());
  runtime.Frame();  // the first random direction comes at once
  const Vec3 first = drift->dirFly();
  EXPECT_GE(first.x, 2.0f);
  runtime.Frame();
  EXPECT_EQ(drift->dirFly(), first);  // then every 0.5 s
  runtime.Frame();
  EXPECT_NE(drift->dirFly(), first);

  // Restarting after the release rises again, and the random changes go on later.
  drift->Active(false);
  EXPECT_EQ(drift->dirFly(), Vec3(0, 1, 0.5f));
  EXPECT_TRUE(drift->isGoingUp());
  runtime.RunFrames(2);
  EXPECT_NE(drift->dirFly(), Vec3(0, 1, 0.5f));
}

TEST_F(HitTargetTest, ScaleCollidersGrowOneAndShrinkTheOther) {
  auto* object = engine::SceneObject::Create("Part", holder);
  auto* up = object->Add<engine::BoxCollider>();
  auto* down = object->Add<engine::BoxCollider>();
  down->SetSize(Vec3(2));
  auto* scale = object->Add<ScaleCollider>();
  scale->colliderToUp = up;
  scale->colliderToDown = down;
  scale->maxSize = Vec3(3, 5, 1);
  holder->SetActive(true);
  scale->ScaleColliders(0.25f);
  EXPECT_EQ(down->Size(), Vec3(1.5f));
  EXPECT_EQ(up->Size(), Vec3(1.5f, 2.0f, 1.0f));
  scale->ScaleColliders(2.0f);  // clamped to 1
  EXPECT_EQ(up->Size(), Vec3(3, 5, 1));
}

}  // namespace
