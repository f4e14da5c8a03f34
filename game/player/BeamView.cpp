/*
 * Draws a weapon's beam by polling: after each frame it compares the weapon's shot count with the
 * one last seen, and a difference means a new shot, whose length becomes the reach and whose time
 * starts the linger. Show then switches both bands and the glow together. While they show, the
 * bands start at the muzzle as it points now, so they swing with the aim between shots.
 */
#include "game/player/BeamView.h"

#include "engine/assets/TypeRegistry.h"

#include <cmath>

#include "engine/anim/Particles.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LineView.h"
#include "game/player/Player.h"
#include "game/player/Weapon.h"

namespace {

// Flicker of the muzzle glow: cycles a second and how far its size swings.
constexpr float kFlickerRate = 37.0f;
constexpr float kFlickerDepth = 0.18f;

}  // namespace

engine::Vec3 BeamView::AimPoint() const {
  const Weapon* shown = weapon.TryGet();
  const engine::Transform* muzzle = shown ? shown->shootOrigin.TryGet() : nullptr;
  if (!muzzle) return GetTransform().Position();
  const float reach = reach_ > 0.0f ? reach_ : defaultReach;
  return muzzle->Position() + muzzle->Forward() * reach;
}

void BeamView::OnEnabled() {
  // Taking the parts as shown gets Show(false) past its early return, so they are really switched
  // off whatever state they were in.
  shown_ = true;
  Show(false);
}

void BeamView::Show(bool firing) {
  firing_ = firing;
  if (firing == shown_) return;
  shown_ = firing;
  if (engine::LineView* line = core.TryGet()) line->SetEnabled(firing);
  if (engine::LineView* line = halo.TryGet()) line->SetEnabled(firing);
  if (engine::SceneObject* glow = muzzleGlow.TryGet()) glow->SetActive(firing);
}

void BeamView::OnAfterFrame() {
  const Weapon* shown = weapon.TryGet();
  const engine::Transform* muzzle = shown ? shown->shootOrigin.TryGet() : nullptr;
  if (!muzzle) {
    Show(false);
    return;
  }
  const double now = GetClock().Now();
  // A killed rig's finger may still be down under the game-over screen: its beam is over.
  const Player* rig = Owner().FindUp<Player>();
  const bool over = rig && rig->Dead();
  // Several shots between two frames count as one change: only the last is drawn and flashed.
  if (shown->ShotCount() != seenShots_) {
    seenShots_ = shown->ShotCount();
    lastShotTime_ = now;
    const Weapon::Shot& shot = shown->LastShot();
    reach_ = glm::length(shot.to - shot.from);
    if (shot.blocked && !over)
      if (engine::Particles* flash = hitFlash.TryGet()) flash->EmitAt(shot.to);
  }
  // Forgetting the reach makes AimPoint fall back to defaultReach until the next burst's first
  // shot.
  if (!shown->IsShooting()) reach_ = 0.0f;
  // With a linger of 0.1, a shot seen at 5.0 s keeps the band up to 5.1 s, and a released trigger
  // ends it at once.
  Show(shown->IsShooting() && now - lastShotTime_ <= linger && !over);
  if (!firing_) return;
  // Straight out of the muzzle as it points now, as far as the last shot went.
  const engine::Vec3 from = muzzle->Position();
  const engine::Vec3 to = AimPoint();
  if (engine::LineView* line = core.TryGet()) line->SetPoints(from, to);
  if (engine::LineView* line = halo.TryGet()) line->SetPoints(from, to);
  if (engine::SceneObject* glow = muzzleGlow.TryGet()) {
    // The scale swings between 0.82 and 1.18.
    const float pulse = 1.0f + kFlickerDepth * std::sin(static_cast<float>(now) * kFlickerRate);
    glow->GetTransform().SetLocalScale(engine::Vec3(pulse));
  }
}

ENGINE_FIELDS(BeamView, engine::Component) {
  t.Field("weapon", &BeamView::weapon);
  t.Field("core", &BeamView::core);
  t.Field("halo", &BeamView::halo);
  t.Field("hitFlash", &BeamView::hitFlash);
  t.Field("muzzleGlow", &BeamView::muzzleGlow);
  t.Field("linger", &BeamView::linger);
  t.Field("defaultReach", &BeamView::defaultReach);
}
