/*
 * Fires on physics steps: while the trigger is held, OnStep calls Shoot whenever the cooldown has
 * passed. Shoot casts a sphere, picks the nearest hit that counts, records the result for readers
 * such as BeamView, and passes the hit to the struck HitTarget. The muzzle flashes and the hit
 * sound keep timers of their own, so there can be fewer of them than shots.
 */
#include "game/player/Weapon.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/anim/Animator.h"
#include "engine/anim/Particles.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/App.h"
#include "game/enemies/HitTarget.h"
#include "game/flow/CoreDef.h"
#include "toolkit/fx/FX.h"

namespace {

const int kShoot = engine::Animator::Hash("Shoot");

}  // namespace

float Weapon::GameTime() const {
  return static_cast<float>(GetClock().Now());
}

void Weapon::OnStart() {
  // Without useLaser the effect's object is switched off here, and LaserFX then leaves it alone.
  if (Varn::LumoToolkit::FX* laser = Laser.TryGet()) laser->Owner().SetActive(useLaser);
}

void Weapon::OnStep() {
  if (isShooting) {
    LaserFX(true);
    // At most one shot a step, so the real interval is rounded up to whole steps: a cooldown of
    // 0.05 s with steps of 0.02 s fires every 0.06 s.
    if (GameTime() - lastShootTime > RequireCoreDef().weaponDef.cooldown) Shoot();
  } else {
    LaserFX(false);
    // Re-arms the half-interval delay that an alt weapon's next burst begins with.
    firstShoot = true;
  }
}

void Weapon::LaserFX(bool active) {
  if (!useLaser) return;
  Varn::LumoToolkit::FX* laser = Laser.TryGet();
  if (!laser) return;
  if (active) {
    laser->PlayParticles();
    // laserActive still holds the previous step's state here, so the sound starts only as a burst
    // begins; it must be updated after this test.
    if (!laserActive) laser->soundFx.Play(&laser->GetTransform());
  } else {
    laser->StopParticles();
  }
  laserActive = active;
}

HitTarget* Weapon::TargetOf(const engine::Hit& hit) {
  return hit.collider->Owner().FindUp<HitTarget>();
}

void Weapon::Shoot() {
  lastShootTime = GameTime();
  ShootFx();
  const WeaponDef& tuning = RequireCoreDef().weaponDef;
  const engine::Transform& muzzle = *shootOrigin;
  const int count = GetRuntime().System<engine::PhysicsSystem>().SphereCast(
      muzzle.Position(), tuning.bulletCastRadius, muzzle.Forward(), tuning.maxDistRaycast, hits);
  const engine::Hit* kept = nullptr;
  for (int i = 0; i < count; ++i) {
    const HitTarget* target = TargetOf(hits[i]);
    // A part that is not targetable lets the beam through to whatever lies behind it. A hit with
    // no HitTarget stays in the running and can block the shot.
    if (target && !target->isTargetable()) continue;
    // Ties keep the earlier hit.
    if (!kept || hits[i].distance < kept->distance) kept = &hits[i];
  }
  HitTarget* target = kept ? TargetOf(*kept) : nullptr;
  // Misses are recorded as well, with the full cast distance as their end, so the beam has a
  // length for each shot.
  ++shotCount;
  lastShot.from = muzzle.Position();
  lastShot.to = kept ? kept->point : muzzle.Position() + muzzle.Forward() * tuning.maxDistRaycast;
  lastShot.blocked = kept != nullptr;
  lastShot.onTarget = target != nullptr;
  if (!target) return;  // nothing, or a wall or a prop, blocks the beam
  ++targetHitCount;
  if (engine::Particles* impact = hitPs.TryGet()) impact->EmitAt(kept->point);
  // Shots come faster than a thump can be heard: the sound keeps its own pace.
  engine::SoundSource* sound = hitSound.TryGet();
  // lastHitSfxTime starts far in the past, so the first hit sounds without waiting.
  if (sound && lastShootTime - lastHitSfxTime >= minHitSfxDelay) {
    sound->Stop();
    sound->Play();
    lastHitSfxTime = lastShootTime;
    ++hitSoundCount;
  }
  target->OnHit(1, false);
}

void Weapon::ShootFx() {
  if (useLaser) return;
  const float now = GameTime();
  float elapsed = now - lastShootPsTime;
  if (firstShoot && alt) {
    // Half an interval is too short to pass the test below, so this shot shows no flash. With a
    // delay of 0.1 and a first shot at 2.00 s, the last flash is put at 1.95 s and the next may
    // come just after 2.05 s, between those of a weapon that flashed at 2.00 s.
    elapsed = minShootPsDelay * 0.5f;
    firstShoot = false;
    lastShootPsTime = now - minShootPsDelay * 0.5f;
  }
  // Checked only when a shot is fired, so a flash comes with the first shot after the delay, not
  // at the moment it ends.
  if (elapsed <= minShootPsDelay) return;
  for (const auto& system : shootPs)
    if (engine::Particles* flash = system.TryGet()) flash->Emit(1);
  if (engine::Animator* recoil = anim.TryGet()) recoil->SetTrigger(kShoot);
  ++flashCount;
  lastShootPsTime = now;
  firstShoot = false;
}

void Weapon::DrawSelected(engine::PhysicsDebugDraw& draw) const {
  if (!engine::App::Authoring()) return;
  const engine::Transform* muzzle = shootOrigin.TryGet();
  if (!muzzle) return;
  draw.Line(muzzle->Position(), muzzle->Position() + muzzle->Forward() * kAuthoringLineLength,
            engine::Colour(1.0f, 0.0f, 0.0f, 1.0f));
}

ENGINE_FIELDS(Weapon, CoreBehaviour) {
  constexpr auto runtime = engine::FieldFlags::Runtime;
  t.Field("shootPs", &Weapon::shootPs);
  t.Field("minShootPsDelay", &Weapon::minShootPsDelay);
  t.Field("hitPs", &Weapon::hitPs);
  t.Field("hitSound", &Weapon::hitSound);
  t.Field("minHitSfxDelay", &Weapon::minHitSfxDelay);
  t.Field("Laser", &Weapon::Laser);
  t.Field("useLaser", &Weapon::useLaser);
  t.Field("shootOrigin", &Weapon::shootOrigin);
  t.Field("anim", &Weapon::anim);
  t.Field("alt", &Weapon::alt);
  t.Field("IsShooting", &Weapon::isShooting, runtime);
  t.Field("lastShootTime", &Weapon::lastShootTime, runtime);
  t.Field("lastShootPsTime", &Weapon::lastShootPsTime, runtime);
  t.Field("firstShoot", &Weapon::firstShoot, runtime);
}
