/*
 * Plays enemies cloned from the fixture's prefab through their life: walking at a target, low
 * gravity, death into a ragdoll, release of the rising body and removal. Most tests skip the
 * inflation itself and invoke the parts' onHit with chosen weights, then check what the character
 * makes of them together. The tuning in def->targetDef is shared by all enemies of a test and
 * still counts after the spawn, so a test sets a limit before the step that depends on it. Frames
 * last 0.25 s, so timers add up exactly.
 */
#include "game/enemies/AI.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkinnedMesh.h"
#include "engine/assets/Clone.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/enemies/BalloonDir.h"
#include "game/enemies/HitTarget.h"
#include "game/enemies/RagdollScript.h"
#include "tests/game/GameTestWorld.h"

namespace {

using engine::Vec3;

// The fixture's enemy in play, its parts' reports driven directly.
class AITest : public gametest::GameWorld {
 protected:
  // The two heights of 100 m keep release and removal by height out of play until a test lowers
  // them. thresholdLegActiveRagdoll is not set here: a test that kills through the legs has to
  // turn it on.
  AITest() {
    TargetDef& t = def->targetDef;
    t.thresholdForAnimLowGravity = 0.4f;
    t.thresholdAllForRagdoll = 0.9f;
    t.thresholdDisableAI = 0.95f;
    t.thresholdLegForRagdoll = 0.8f;
    t.maxYBeforeForceDisableAI = 100.0f;
    t.maxTimeBeforeForceDisableAI = 3.0f;
    t.destroyWhenPosY = 100.0f;
    dynamic = runtime.GetScene().FindRoot("Game")->FindChild("Dynamic");
  }

  // ActiveAI(true) is what lets the parts take hits. Every enemy made here adds to the same death
  // counter, so a test that counts deaths over several enemies resets it first.
  AI* Spawn() {
    AI* enemy = engine::Clone(def->targetDef.dollPrefab.Get(), dynamic);
    enemy->ActiveAI(true);
    enemy->StartSection(nullptr, nullptr);
    enemy->OnDie.Add([this] { ++deaths; });
    return enemy;
  }
  // Matches the name of the part's object, not of the field holding it. An unknown name throws, so
  // a misspelt case fails instead of handing on a null part.
  static HitTarget* Part(AI& enemy, const std::string& name) {
    engine::Ref<HitTarget>* parts[] = {&enemy.leftLeg,   &enemy.rightLeg, &enemy.leftArm,
                                       &enemy.rightArm,  &enemy.head,     &enemy.topBody,
                                       &enemy.bottomBody};
    for (auto* part : parts)
      if ((*part)->Owner().name == name) return part->Get();
    throw std::logic_error("no part " + name);
  }
  // Sends weights as if the parts had inflated, without changing their size. They arrive one at a
  // time in list order, so the enemy can die before the list ends; a part that has not reported
  // counts as 0.
  static void Report(AI& enemy, const std::vector<std::pair<std::string, float>>& weights) {
    for (const auto& [name, w] : weights) Part(enemy, name)->onHit.Invoke(w);
  }
  // Turns on the out-of-sight rule for the dead (50 degrees, a 2 m reach) and adds the camera
  // that judges it.
  engine::SceneObject* AddEyeJudgingSight() {
    def->targetDef.thresholdLegActiveRagdoll = true;
    def->targetDef.destroyOutOfSightAngle = 50.0f;
    def->targetDef.destroyBodyRadius = 2.0f;
    auto* eye = engine::SceneObject::Create("Eye", dynamic);
    eye->Add<engine::Camera>();
    return eye;
  }
  // A new enemy killed through its legs, with `eye` 10 m behind its upper body, level with it
  // and turned by `yaw` degrees.
  AI* KillBefore(engine::SceneObject& eye, float yaw) {
    AI* enemy = Spawn();
    // The legs' mean, (0.8 + 0.8) / 2, just meets thresholdLegForRagdoll. It kills only with the
    // leg test on, so AddEyeJudgingSight must have run before.
    Report(*enemy, {{"LeftLeg", 0.8f}, {"RightLeg", 0.8f}});
    const Vec3 body = enemy->topBody->GetTransform().Position();
    // At yaw 0 the eye looks along +z, straight at the body.
    eye.GetTransform().SetPosition(body - Vec3(0, 0, 10));
    eye.GetTransform().SetEuler(Vec3(0, yaw, 0));
    return enemy;
  }

  engine::SceneObject* dynamic = nullptr;
  int deaths = 0;
};

TEST_F(AITest, TheDeathTestsAndTheMostInflatedPart) {
  struct Case {
    const char* what;
    bool legTest;
    float allThreshold;
    std::vector<std::pair<std::string, float>> weights;
    const char* major;  // nullptr: still alive
  };
  // The legs' own test takes the mean of the two: (1.0 + 0.6) / 2 = 0.8. The general test takes
  // all seven parts, silent ones as 0: two full legs give 2 / 7, about 0.29, and live under 0.9,
  // while the last case gives 2.4 / 7, about 0.34, and passes 0.3 only with its final report. The
  // upper body wins both ties, whether it reports last or after the head.
  const std::vector<Case> cases = {
      {"legs at a mean of 0.8", true, 0.9f, {{"LeftLeg", 1.0f}, {"RightLeg", 0.6f}}, "LeftLeg"},
      {"legs without their own test",
       false,
       0.9f,
       {{"LeftLeg", 1.0f}, {"RightLeg", 1.0f}},
       nullptr},
      {"all seven at the threshold",
       false,
       0.5f,
       {{"LeftLeg", 0.5f},
        {"RightLeg", 0.5f},
        {"LeftArm", 0.5f},
        {"RightArm", 0.5f},
        {"Head", 0.5f},
        {"BottomBody", 0.5f},
        {"TopBody", 0.5f}},
       "TopBody"},
      {"upper body and head tie",
       false,
       0.3f,
       {{"Head", 0.7f}, {"TopBody", 0.7f}, {"BottomBody", 0.5f}, {"LeftArm", 0.5f}},
       "TopBody"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    def->targetDef.thresholdLegActiveRagdoll = c.legTest;
    def->targetDef.thresholdAllForRagdoll = c.allThreshold;
    deaths = 0;
    AI* enemy = Spawn();
    Report(*enemy, c.weights);
    EXPECT_EQ(enemy->Dead(), c.major != nullptr);
    // The checks below need the part that a death picks, which a living enemy need not have.
    if (!c.major) continue;
    EXPECT_EQ(deaths, 1);
    // Just after death the body rises and is still held: needDisable() stays true until the
    // release.
    EXPECT_TRUE(enemy->isFly() && enemy->needDisable());
    EXPECT_TRUE(enemy->ragdollScript->IsActive());
    EXPECT_FALSE(enemy->topBody->Owner().Get<engine::RigidBody>()->Kinematic());
    ASSERT_NE(enemy->HitTargetMax(), nullptr);
    EXPECT_EQ(enemy->HitTargetMax()->Owner().name, c.major);
    EXPECT_TRUE(enemy->HitTargetMax()->IsDirMajor());
  }
}

TEST_F(AITest, PartsInflateTheirMeshOnlyWhileTheirCharacterIsCurrent) {
  def->targetDef.speedScaleUp = 40.0f;
  runtime.Frame();  // a hit outside a step reads the frame's 0.25 s
  // Cloned without Spawn() so that the first hit meets a character that is not active yet, and
  // must leave the part at 0.
  AI* enemy = engine::Clone(def->targetDef.dollPrefab.Get(), dynamic);
  HitTarget& head = *enemy->head;
  head.OnHit(1, false);
  EXPECT_EQ(head.Size(), 0.0f);
  enemy->ActiveAI(true);
  head.OnHit(1, false);  // 40 × 0.25 × the head's own factor of 1.2
  // The weight runs to 100, so 12 gives the ratio of 0.12. The transform keeps its scale: this
  // part swells through its mesh alone.
  EXPECT_FLOAT_EQ(head.visual->ShapeWeight(0), 12.0f);
  EXPECT_FLOAT_EQ(head.Ratio(), 0.12f);
  EXPECT_EQ(head.GetTransform().LocalScale(), Vec3(1));
}

TEST_F(AITest, ArmsHeadAndBodyBringLowGravityAndLegsNever) {
  AI* legs = Spawn();
  Report(*legs, {{"LeftLeg", 1.0f}, {"RightLeg", 1.0f}});
  EXPECT_FALSE(legs->LowGravity());
  AI* arms = Spawn();
  engine::Animator& animator = *arms->animator;
  // One full arm is 1 / 5 = 0.2 of the five parts that count here, under the threshold of 0.4, yet
  // its animation layer already follows its weight.
  Report(*arms, {{"LeftArm", 1.0f}});
  EXPECT_FALSE(arms->LowGravity());
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(animator.LayerIndex("LeftArm")), 1.0f);
  Report(*arms, {{"RightArm", 0.5f}, {"Head", 0.5f}});  // (1 + 0.5 + 0.5) / 5 = 0.4
  EXPECT_FLOAT_EQ(animator.GetLayerWeight(animator.LayerIndex("RightArm")), 0.5f);
  EXPECT_TRUE(arms->LowGravity());
  EXPECT_TRUE(animator.GetBool("LowGravity"));

  // Dying hands the body to the physics: the animator stops.
  arms->DieNow(arms->head.Get());
  EXPECT_FALSE(animator.Enabled());
}

// Each case kills through the legs, then lets just one of the three limits end the rise.
TEST_F(AITest, ARisingBodyIsReleasedByTimeHeightOrFurtherInflation) {
  struct Case {
    const char* what;
    float maxTime;
    float maxY;
    int frames;  // of 0.25 s
    std::vector<std::pair<std::string, float>> after;
  };
  // The timer needs two frames of 0.25 s to reach 0.5 s. In the last case no time passes: six full
  // parts and a leg still at 0.8 would stay below 0.95, and only the seventh report brings the
  // mean to 1.
  const std::vector<Case> cases = {
      {"the timer", 0.5f, 100.0f, 2, {}},
      {"the height of the upper body", 3.0f, 0.5f, 1, {}},  // it starts at 1.25 m
      {"the mean reaching thresholdDisableAI",
       3.0f,
       100.0f,
       0,
       {{"LeftLeg", 1},
        {"RightLeg", 1},
        {"LeftArm", 1},
        {"RightArm", 1},
        {"Head", 1},
        {"BottomBody", 1},
        {"TopBody", 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    def->targetDef.maxTimeBeforeForceDisableAI = c.maxTime;
    def->targetDef.maxYBeforeForceDisableAI = c.maxY;
    def->targetDef.thresholdLegActiveRagdoll = true;
    AI* enemy = Spawn();
    Report(*enemy, {{"LeftLeg", 0.8f}, {"RightLeg", 0.8f}});
    ASSERT_TRUE(enemy->Dead());
    const BalloonDir& drift = *enemy->HitTargetMax()->balloonDir;
    EXPECT_TRUE(drift.isGoingUp());
    // Stops one frame short of the limit to show that the body is still held there, so a release
    // that came too early would fail.
    if (c.frames > 1) {
      runtime.RunFrames(c.frames - 1);
      EXPECT_TRUE(enemy->needDisable());
    }
    runtime.RunFrames(c.frames > 0 ? 1 : 0);
    Report(*enemy, c.after);
    EXPECT_FALSE(enemy->needDisable());
    EXPECT_FALSE(drift.isGoingUp());
  }
}

TEST_F(AITest, AnOvertakingPartPushesTooAndADeadBodyGoesOutsideTheBand) {
  def->targetDef.thresholdLegActiveRagdoll = true;
  AI* enemy = Spawn();
  Report(*enemy, {{"LeftLeg", 0.8f}, {"RightLeg", 0.8f}});
  ASSERT_EQ(enemy->HitTargetMax()->Owner().name, "LeftLeg");
  // 0.9 beats the leg's 0.8, so the head becomes the most inflated part. The leg keeps its push: a
  // major part is added, not replaced.
  Report(*enemy, {{"Head", 0.9f}});
  EXPECT_EQ(enemy->HitTargetMax()->Owner().name, "Head");
  EXPECT_TRUE(Part(*enemy, "LeftLeg")->IsDirMajor());
  EXPECT_TRUE(Part(*enemy, "Head")->IsDirMajor());

  // Alive above the band stays; dead above it goes.
  def->targetDef.destroyWhenPosY = 0.5f;
  AI* alive = Spawn();
  // The references turn false once their enemy is destroyed, whereas the raw pointers could no
  // longer be read after the frame.
  const engine::Ref<AI> dead(enemy), living(alive);
  runtime.Frame();
  EXPECT_FALSE(dead);
  EXPECT_TRUE(living);
}

TEST_F(AITest, ADeadBodyAboveTheBandGoesOnlyOutOfSight) {
  engine::SceneObject* eye = AddEyeJudgingSight();
  def->targetDef.destroyWhenPosY = 0.5f;
  // The eye 10 m behind the body and level with it, turned away by the yaw: the body is in
  // sight within 50 degrees plus its reach (about 11.5 at 10 m).
  struct Case {
    float yaw;
    bool stays;
  };
  // The limit is about 50 + 11.5 = 61.5 degrees, so 55 stays only thanks to the body's reach and
  // 70 goes. The yaw of -70 shows that the side makes no difference.
  for (const Case c : {Case{0.0f, true}, Case{55.0f, true}, Case{70.0f, false}, Case{-70.0f, false},
                       Case{180.0f, false}}) {
    SCOPED_TRACE(c.yaw);
    AI* enemy = KillBefore(*eye, c.yaw);
    ASSERT_TRUE(enemy->Dead());
    const engine::Ref<AI> dead(enemy);
    runtime.Frame();
    EXPECT_EQ(static_cast<bool>(dead), c.stays);
    // A survivor is removed so that the next case, which moves the same eye, has only its own body
    // to judge.
    if (dead) engine::DestroyNow(&enemy->Owner());
  }
}

// Below the band a dead body goes only once released, and then only out of sight: one still
// holding the rig back stays wherever it is.
TEST_F(AITest, AReleasedDeadBodyGoesLowerOutOfSight) {
  engine::SceneObject* eye = AddEyeJudgingSight();
  // destroyWhenPosY keeps its 100 m, so the body, starting at about 1.25 m, is below that band but
  // above this lower limit.
  def->targetDef.destroyReleasedWhenPosY = 0.5f;
  struct Case {
    const char* what;
    float secondsHeld;
    float yaw;
    bool stays;
  };
  for (const Case c : {Case{"released, in sight", 0.0f, 0.0f, true},
                       Case{"released, out of sight", 0.0f, 180.0f, false},
                       Case{"holding, out of sight", 100.0f, 180.0f, true}}) {
    SCOPED_TRACE(c.what);
    def->targetDef.maxTimeBeforeForceDisableAI = c.secondsHeld;
    AI* enemy = KillBefore(*eye, c.yaw);
    ASSERT_TRUE(enemy->Dead());
    const engine::Ref<AI> dead(enemy);
    runtime.Frame();  // released at the end of the frame, if at all
    // The release comes too late in the first frame for the removal to see it, so even the body
    // that is to go must survive until the second.
    ASSERT_TRUE(dead);
    EXPECT_EQ(enemy->needDisable(), c.secondsHeld > 0.0f);
    runtime.Frame();
    EXPECT_EQ(static_cast<bool>(dead), c.stays);
    if (dead) engine::DestroyNow(&enemy->Owner());
  }
}

TEST_F(AITest, WalksAtTheRigOnlyFromNearerThanTheRange) {
  def->targetDef.maxTargetDistance = 5.0f;
  def->targetDef.walkSpeed = 1.0f;
  auto* rig = engine::SceneObject::Create("Rig", dynamic);
  // The range itself is excluded: at exactly 5 m the enemy stands, at 4 m it walks.
  for (float distance : {5.0f, 4.0f}) {
    SCOPED_TRACE(distance);
    AI* enemy = Spawn();
    enemy->GetTransform().SetPosition(Vec3(distance, 0, 0));
    enemy->target = &rig->GetTransform();
    runtime.Frame();
    const float moved = distance - enemy->GetTransform().Position().x;
    EXPECT_EQ(enemy->Walking(), distance < 5.0f);
    EXPECT_EQ(enemy->animator->GetBool("walk"), distance < 5.0f);
    // One frame: 12 or 13 steps of 0.02 s at 1 m/s.
    EXPECT_NEAR(moved, distance < 5.0f ? 0.25f : 0.0f, 0.011f);
    // Either way it faces the rig: yaw 270 looks along -x.
    EXPECT_NEAR(enemy->GetTransform().Euler().y, 270.0f, 1e-3f);
    engine::DestroyNow(&enemy->Owner());
  }
}

TEST_F(AITest, AKindsWalkSpeedScaleScalesBothWalks) {
  def->targetDef.maxTargetDistance = 50.0f;
  def->targetDef.walkSpeed = 1.0f;
  def->targetDef.walkSpeedLowGravity = 0.5f;
  auto* rig = engine::SceneObject::Create("Rig", dynamic);
  struct Case {
    float scale;
    bool lowGravity;
    float metresPerSecond;
  };
  // The scale multiplies whichever speed applies: 2 × 1 = 2 m/s normally, 2 × 0.5 = 1 m/s in low
  // gravity.
  for (const Case c : {Case{0.5f, false, 0.5f}, Case{2.0f, false, 2.0f}, Case{2.0f, true, 1.0f}}) {
    SCOPED_TRACE(testing::Message() << c.scale << (c.lowGravity ? " low gravity" : ""));
    AI* enemy = Spawn();
    enemy->walkSpeedScale = c.scale;
    enemy->GetTransform().SetPosition(Vec3(10, 0, 0));
    enemy->target = &rig->GetTransform();
    // (0.8 + 0.8 + 0.5) / 5 = 0.42 brings low gravity, while the mean of all seven, 2.1 / 7 = 0.3,
    // is far from killing.
    if (c.lowGravity) Report(*enemy, {{"LeftArm", 0.8f}, {"RightArm", 0.8f}, {"Head", 0.5f}});
    ASSERT_EQ(enemy->LowGravity(), c.lowGravity);
    const engine::Clock& clock = runtime.GetClock();
    const double start = clock.Now();
    runtime.RunFrames(4);
    const double walked = 10.0 - enemy->GetTransform().Position().x;
    // Divides by the time the clock really advanced; the tenth of tolerance absorbs a physics step
    // more or less.
    EXPECT_NEAR(walked / (clock.Now() - start), c.metresPerSecond, 0.1 * c.metresPerSecond);
    engine::DestroyNow(&enemy->Owner());
  }
}

}  // namespace

// Every part of a character, however deep, and the character itself name it; the rest of the
// scene names none, even beside a character.
TEST_F(AITest, APartNamesTheCharacterItBelongsTo) {
  AI* enemy = Spawn();
  AI* other = Spawn();
  // Added after the spawn, so the lookup must also work for objects the prefab never had.
  engine::SceneObject* below = engine::SceneObject::Create("Below", &enemy->head->Owner());
  for (engine::SceneObject* part :
       {&enemy->Owner(), &enemy->leftLeg->Owner(), &enemy->head->Owner(), below}) {
    EXPECT_EQ(AI::Of(*part), enemy) << part->name;
    EXPECT_EQ(AI::Of(*part), part->FindUp<AI>()) << part->name;
  }
  EXPECT_EQ(AI::Of(other->topBody->Owner()), other);
  // The parent of both characters: the search goes up from an object, never down into its
  // children.
  EXPECT_EQ(AI::Of(*dynamic), nullptr);
  EXPECT_EQ(AI::Of(*engine::SceneObject::Create("Prop", dynamic)), nullptr);
}
