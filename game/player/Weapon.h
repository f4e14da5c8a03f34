#pragma once

#include <array>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Hit.h"
#include "game/flow/CoreBehaviour.h"

namespace engine {
class SoundSource;
class Animator;
class Particles;
class PhysicsDebugDraw;
class Transform;
}  // namespace engine

namespace Varn::LumoToolkit {
class FX;
}

class HitTarget;

/// A beam weapon of the rig: while shooting, fires a sphere cast along its muzzle each physics
/// step its cooldown allows; the nearest thing touched takes the shot, and an inflatable part
/// is inflated by it. Shows either a continuous laser or muzzle flashes paced by their own timer.
class Weapon : public CoreBehaviour {
  ENGINE_TYPE(Weapon)

 public:
  /// Most hits of one shot considered.
  static constexpr int kMaxHits = 1024;
  /// Length of the authoring line along the muzzle, metres.
  static constexpr float kAuthoringLineLength = 1000.0f;

  /// Where one shot went, for what draws the beam.
  struct Shot {
    /// The muzzle's position when it fired, world metres.
    engine::Vec3 from{0.0f};
    /// Where the beam stopped: the nearest thing it touched, else its full reach.
    engine::Vec3 to{0.0f};
    /// Whether something stopped it (a part, a wall, a prop).
    bool blocked = false;
    /// Whether an inflatable part took it.
    bool onTarget = false;
  };

  /// Muzzle effects; each emits one particle per flash shown.
  std::vector<engine::Ref<engine::Particles>> shootPs;
  /// Shortest time between two muzzle flashes, seconds.
  float minShootPsDelay = 0.1f;
  /// Impact effect: one particle at the hit point per hit.
  engine::Ref<engine::Particles> hitPs;
  /// Optional sound of a hit on a part, restarted at most once per minHitSfxDelay. One source
  /// of the weapon's own, so a burst of hits makes no new objects.
  engine::Ref<engine::SoundSource> hitSound;
  /// Shortest time between two hit sounds, seconds.
  float minHitSfxDelay = 0.1f;
  /// The continuous beam effect; its sound plays once as each burst begins.
  engine::Ref<Varn::LumoToolkit::FX> Laser;
  /// True: a continuous laser and no muzzle flashes.
  bool useLaser = false;
  /// The muzzle: origin and direction (forward axis) of the beam.
  engine::Ref<engine::Transform> shootOrigin;
  /// Receives the trigger "Shoot" with each flash (the recoil).
  engine::Ref<engine::Animator> anim;
  /// The first flash of each burst comes half an interval late (a second weapon out of step).
  bool alt = false;

  bool IsShooting() const { return isShooting; }
  void SetIsShooting(bool shooting) { isShooting = shooting; }

  /// Fires one shot now.
  void Shoot();

  /// Muzzle flashes shown since creation (each emits from every muzzle effect).
  int FlashCount() const { return flashCount; }
  /// Hit sounds started since creation.
  int HitSoundCount() const { return hitSoundCount; }
  /// The last shot fired; meaningful once ShotCount() is above 0.
  const Shot& LastShot() const { return lastShot; }
  /// Shots fired since creation.
  int ShotCount() const { return shotCount; }
  /// Shots an inflatable part took since creation.
  int TargetHitCount() const { return targetHitCount; }

  /// Authoring mode, weapon selected: the red line the beam follows.
  void DrawSelected(engine::PhysicsDebugDraw& draw) const;

  void OnStart() override;
  void OnStep() override;

 private:
  void ShootFx();
  void LaserFX(bool active);
  /// The part a hit collider belongs to: its own object's, else its nearest ancestor's.
  static HitTarget* TargetOf(const engine::Hit& hit);
  float GameTime() const;

  bool isShooting = false;
  float lastShootTime = 0.0f;
  float lastShootPsTime = 0.0f;
  std::array<engine::Hit, kMaxHits> hits{};
  bool firstShoot = true;
  int flashCount = 0;
  int hitSoundCount = 0;
  bool laserActive = false;
  float lastHitSfxTime = -1e9f;
  Shot lastShot;
  int shotCount = 0;
  int targetHitCount = 0;
};
