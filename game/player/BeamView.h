#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {
class LineView;
class Particles;
class SceneObject;
}  // namespace engine

class Weapon;

/// What the player sees of a weapon's beam: while it fires, a bright band from the muzzle as
/// far as the last shot reached, a flash where a shot stops on something, and a glow at the
/// muzzle; nothing once its rig is killed. Reads the weapon's shots and changes nothing in
/// them.
class BeamView : public engine::Component {
  ENGINE_TYPE(BeamView)

 public:
  /// The weapon shown.
  engine::Ref<Weapon> weapon;
  /// The bright core of the band (additive).
  engine::Ref<engine::LineView> core;
  /// Optional coloured halo around the core, blended, so the band reads over pale ground too.
  engine::Ref<engine::LineView> halo;
  /// Optional flash emitted where a shot stops on something.
  engine::Ref<engine::Particles> hitFlash;
  /// Optional object shown at the muzzle while firing.
  engine::Ref<engine::SceneObject> muzzleGlow;
  /// Seconds the band stays after the last shot while the trigger is held.
  float linger = 0.1f;
  /// Metres the aim point lies ahead of the muzzle before the first shot of a burst.
  float defaultReach = 12.0f;

  /// Whether the band shows now.
  bool Firing() const { return firing_; }
  /// Where the beam points now: as far along the muzzle as the last shot reached, world metres.
  engine::Vec3 AimPoint() const;

 protected:
  void OnEnabled() override;
  void OnAfterFrame() override;

 private:
  void Show(bool firing);

  int seenShots_ = 0;
  double lastShotTime_ = -1e9;
  float reach_ = 0.0f;
  bool firing_ = false;
  bool shown_ = true;  // so the first frame hides everything
};
