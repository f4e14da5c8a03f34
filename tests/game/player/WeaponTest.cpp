/*
 * Fires weapons in fixed time steps and checks the pace of the shots, what the beam stops at, and
 * the sparks, sounds and flashes that go with them. The fixture fills in the shared weapon and
 * target definitions, MakeWeapon builds a gun with its muzzle, and Box puts walls or hit targets
 * in front of it. Tests either call Shoot for a single shot or switch shooting on and let frames
 * pass. Hits are timed through the targets' onHit event, and the rest is read from the weapon's
 * counters and its last shot.
 */
#include "game/player/Weapon.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/anim/Particles.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sound.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemies/HitTarget.h"
#include "tests/game/GameTestWorld.h"
#include "toolkit/fx/FX.h"

namespace {

using engine::Vec3;

// A weapon at the origin firing along +z, with physics steps of 1/64 s so times add up exactly.
class WeaponTest : public gametest::GameWorld {
 protected:
  static constexpr float kStep = 1.0f / 64.0f;

  WeaponTest() {
    runtime.GetClock().stepLength = kStep;
    game = runtime.GetScene().FindRoot("Game");
    // The first value is the cooldown, 2 steps, and the last the beam's reach, 40 m.
    def->weaponDef = WeaponDef{2 * kStep, 0.25f, 40.0f};
    def->targetDef.speedScaleUp = 1.0f;
  }

  // The muzzle has no offset from the gun, so distances along z are distances from the muzzle. The
  // flash delay of 4 steps is what the expected steps of the alt test are worked out from. The gun
  // goes under whatever `game` points to at the time.
  Weapon* MakeWeapon(bool alt = false) {
    auto* object = engine::SceneObject::Create("Gun", game);
    auto* muzzle = engine::SceneObject::Create("Muzzle", object);
    Weapon* weapon = object->Add<Weapon>();
    weapon->shootOrigin = &muzzle->GetTransform();
    weapon->minShootPsDelay = 4 * kStep;
    weapon->alt = alt;
    return weapon;
  }
  // A box in the beam's path; with `part`, an inflatable one recording the times of its hits.
  HitTarget* Box(float z, bool part, bool colliderOnChild = false) {
    auto* object = engine::SceneObject::Create("Box", game);
    object->GetTransform().SetPosition(Vec3(0, 0, z));
    // The target stays on the parent, so a hit on the child's collider has to be traced up to it.
    auto* holder = colliderOnChild ? engine::SceneObject::Create("Shape", object) : object;
    holder->Add<engine::BoxCollider>();
    if (!part) return nullptr;
    auto* target = object->Add<HitTarget>();
    // A limit far above what the bursts here add, so the target goes on taking hits.
    target->maxScale = 1000;
    // The clock is read inside the listener, so each entry is the time of the very step that hit.
    target->onHit.Add([this](float) { hitTimes.push_back(runtime.GetClock().Now()); });
    return target;
  }

  engine::SceneObject* game = nullptr;
  std::vector<double> hitTimes;
};

// A wait of exactly the cooldown is not enough: after a shot at step 0, step 2 is 2 steps on and
// still silent, and the next shot comes at step 3.
TEST_F(WeaponTest, ACooldownOfNStepsFiresEveryNPlusOneSteps) {
  Weapon* weapon = MakeWeapon();
  Box(5, true);
  weapon->SetIsShooting(true);
  runtime.RunFrames(2);
  // Five hits give four gaps to compare; with fewer than two the loop below would pass without
  // checking anything.
  ASSERT_GE(hitTimes.size(), 5u);
  for (std::size_t i = 1; i < hitTimes.size(); ++i)
    EXPECT_DOUBLE_EQ(hitTimes[i] - hitTimes[i - 1], 3 * kStep);
  weapon->SetIsShooting(false);
  const std::size_t fired = hitTimes.size();
  runtime.Frame();
  EXPECT_EQ(hitTimes.size(), fired);
}

TEST_F(WeaponTest, OnlyTheNearestThingInTheBeamTakesTheShot) {
  struct Case {
    const char* what;
    std::vector<std::pair<float, bool>> boxes;  // distance, inflatable
    int inflated;                               // index of the box inflated, -1 for none
    bool colliderOnChild = false;
    // The shot as recorded for the beam's look: stopped, on a part, where it ended.
    bool blocked = true;
    bool onTarget = false;
    float endZ = 0.0f;
  };
  // A box's near face is 0.5 m before its centre, so the one at z 3 ends the shot at 2.5. The
  // second case creates the farther box first, so that the order of creation cannot pass for
  // distance.
  const std::vector<Case> cases = {
      {"a wall before an enemy part", {{3, false}, {6, true}}, -1, false, true, false, 2.5f},
      {"the nearer of two parts", {{6, true}, {3, true}}, 1, false, true, true, 2.5f},
      {"a part's collider on a child object", {{4, true}}, 0, true, true, true, 3.5f},
      {"nothing in the beam: its full reach", {}, -1, false, false, false, 40.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::SceneObject* scope = engine::SceneObject::Create("Case", game);
    engine::SceneObject* saved = game;
    // Box and MakeWeapon create their objects under `game`, so pointing it at the case's own
    // object lets one destroy clear everything. A box left standing would stop the beam of the
    // next case.
    game = scope;
    std::vector<HitTarget*> parts;
    // Walls add a null entry, which keeps the indexes in step with the boxes and so with
    // `inflated`.
    for (const auto& [z, part] : c.boxes) parts.push_back(Box(z, part, c.colliderOnChild));
    Weapon* weapon = MakeWeapon();
    runtime.Frame();  // the colliders join the world
    weapon->Shoot();
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (parts[i]) {
        EXPECT_EQ(parts[i]->Ratio() > 0.0f, static_cast<int>(i) == c.inflated) << i;
      }
    EXPECT_EQ(weapon->ShotCount(), 1);
    EXPECT_EQ(weapon->TargetHitCount(), c.onTarget ? 1 : 0);
    EXPECT_EQ(weapon->LastShot().blocked, c.blocked);
    EXPECT_EQ(weapon->LastShot().onTarget, c.onTarget);
    EXPECT_NEAR(weapon->LastShot().to.z, c.endZ, 1e-3f);
    // Put back so that the next case creates its scope under the real root and not under a
    // destroyed object.
    game = saved;
    engine::DestroyNow(scope);
  }
}

TEST_F(WeaponTest, ALaserShowsWhileFiringAndEachHitLeavesASpark) {
  Weapon* weapon = MakeWeapon();
  auto* beam = engine::SceneObject::Create("Beam", &weapon->Owner());
  auto* laser = beam->Add<Varn::LumoToolkit::FX>();
  auto* glow = beam->Add<engine::Particles>();
  laser->particlesArray.emplace_back(glow);
  auto* sparks = engine::SceneObject::Create("Sparks", &weapon->Owner())->Add<engine::Particles>();
  // Live positions are then world positions, which can be compared with where the box stands.
  sparks->simulationSpace = engine::SimulationSpace::WORLD;
  weapon->hitPs = sparks;
  weapon->Laser = laser;
  weapon->useLaser = true;
  auto* flash = engine::SceneObject::Create("Flash", &weapon->Owner())->Add<engine::Particles>();
  // The flash is registered like that of any weapon, so a count of zero below means it was skipped
  // and not that there was none to play.
  weapon->shootPs.emplace_back(flash);
  // Stopped and emptied, so that whatever plays or lives later was started by the weapon.
  for (engine::Particles* system : {glow, sparks, flash}) {
    system->Stop();
    system->Clear();
  }
  HitTarget* part = Box(5, true);
  runtime.Frame();
  EXPECT_FALSE(glow->IsPlaying());
  weapon->Shoot();
  ASSERT_EQ(sparks->ParticleCount(), 1);
  // The box's near face, 0.5 m before its centre, less the beam's radius along its path.
  EXPECT_NEAR(sparks->Live()[0].position.z, 4.5f, 1e-3f);
  EXPECT_GT(part->Ratio(), 0.0f);

  // The glow follows the shooting switch, and each change is checked after a frame has taken it
  // up.
  weapon->SetIsShooting(true);
  runtime.Frame();
  EXPECT_TRUE(glow->IsPlaying());
  weapon->SetIsShooting(false);
  runtime.Frame();
  EXPECT_FALSE(glow->IsPlaying());
  EXPECT_EQ(weapon->FlashCount(), 0);  // a laser never flashes
  EXPECT_EQ(flash->ParticleCount(), 0);
}

TEST_F(WeaponTest, TheBeamSoundsOncePerBurstAndHitsSoundAtTheirOwnPace) {
  // Lets sounds play without audio hardware. The setting is static, so the last line switches it
  // back for the tests that follow.
  engine::AudioSystem::SetNullDeviceDefault(true);
  engine::AssetDatabase sounds{PUFFBALL_TEST_FIXTURES "/toolkit"};
  const engine::Ref<engine::Sound> beep = sounds.Load<engine::Sound>("audio/Beep.wav");
  Weapon* weapon = MakeWeapon();
  auto* beam = engine::SceneObject::Create("Beam", &weapon->Owner());
  auto* laser = beam->Add<Varn::LumoToolkit::FX>();
  laser->soundFx.clip = beep;
  weapon->Laser = laser;
  weapon->useLaser = true;
  auto* hitSound =
      engine::SceneObject::Create("HitSound", &weapon->Owner())->Add<engine::SoundSource>();
  hitSound->SetSound(beep);
  weapon->hitSound = hitSound;
  weapon->minHitSfxDelay = 4 * kStep;  // shots come every 3 steps: every other one sounds
  Box(5, true);
  std::set<int> heard;
  // Counts the sounds that are new since the last call: the ids in `heard` keep a sound of the
  // first burst that is still in the scene from counting for the second.
  const auto soundsUnder = [&](engine::SceneObject& parent) {
    int fresh = 0;
    for (int i = 0; i < parent.ChildCount(); ++i)
      if (parent.Child(i)->name == "SFX_Beep" && heard.insert(parent.Child(i)->InstanceId()).second)
        ++fresh;
    return fresh;
  };
  runtime.Frame();
  for (int burst = 0; burst < 2; ++burst) {
    SCOPED_TRACE(burst);
    hitTimes.clear();
    const int hitSoundsBefore = weapon->HitSoundCount();
    weapon->SetIsShooting(true);
    runtime.Frame();
    EXPECT_EQ(soundsUnder(*beam), 1);
    ASSERT_GE(hitTimes.size(), 4u);
    // The first hit sounds, the one 3 steps later is within the 4-step delay, and the one at 6
    // steps sounds again. With 5 hits that makes (5 + 1) / 2 = 3, for hits 1, 3 and 5.
    EXPECT_EQ(weapon->HitSoundCount() - hitSoundsBefore, static_cast<int>(hitTimes.size() + 1) / 2);
    EXPECT_TRUE(hitSound->IsPlaying());
    EXPECT_EQ(soundsUnder(weapon->Owner()), 0);  // hits make no sound objects of their own
    weapon->SetIsShooting(false);
    runtime.Frame();
    EXPECT_EQ(soundsUnder(*beam), 0);
  }
  engine::AudioSystem::SetNullDeviceDefault(false);
}

TEST_F(WeaponTest, AnAltWeaponFlashesHalfAnIntervalAfterTheNormalOne) {
  def->weaponDef.cooldown = 0.0f;  // a shot every step
  Weapon* normal = MakeWeapon(false);
  Weapon* alt = MakeWeapon(true);
  runtime.Frame();  // past the first flash interval
  std::vector<int> normalFlashes, altFlashes;
  // Plays one step per frame and notes the steps at which each flash count changed. The counts
  // seen start from the current totals, so flashes of earlier bursts are left out.
  auto burst = [&](int steps) {
    normal->SetIsShooting(true);
    alt->SetIsShooting(true);
    normalFlashes.clear();
    altFlashes.clear();
    int normalSeen = normal->FlashCount(), altSeen = alt->FlashCount();
    runtime.GetClock().stepLength = kStep;
    for (int step = 0; step < steps; ++step) {
      // One frame of one step.
      runtime.GetClock().maxStepTime = kStep;
      runtime.Frame();
      if (normal->FlashCount() != normalSeen) normalFlashes.push_back(step);
      if (alt->FlashCount() != altSeen) altFlashes.push_back(step);
      normalSeen = normal->FlashCount();
      altSeen = alt->FlashCount();
    }
  };
  burst(12);
  // The flash interval is 4 steps, exclusive: a flash every 5 steps.
  EXPECT_EQ(normalFlashes, (std::vector<int>{0, 5, 10}));
  // Half the interval is 2 steps, exclusive as well, so the alt weapon first flashes at step 3 and
  // then every 5 steps like the normal one.
  EXPECT_EQ(altFlashes, (std::vector<int>{3, 8}));

  // Lifting and touching again once the interval has run out starts a new burst with the same
  // pacing; sooner, the normal weapon waits for its interval.
  normal->SetIsShooting(false);
  alt->SetIsShooting(false);
  runtime.Frame();
  burst(3);
  // The last flash was at step 10 of the 12, numbered 0 to 11, and the pause took step 12. The new
  // burst therefore begins at step 13, and the flash due at step 15 is its step 2.
  EXPECT_EQ(normalFlashes, (std::vector<int>{2}));
  normal->SetIsShooting(false);
  alt->SetIsShooting(false);
  // Eight steps of pause outlast the 4-step interval, so the normal weapon flashes at once again.
  runtime.RunFrames(8);
  burst(9);
  EXPECT_EQ(normalFlashes, (std::vector<int>{0, 5}));
  EXPECT_EQ(altFlashes, (std::vector<int>{3, 8}));
}

}  // namespace
