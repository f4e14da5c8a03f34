#pragma once

#include <string>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "toolkit/audio/SFX.h"

namespace engine {
class Animator;
class Particles;
class Transform;
}  // namespace engine

namespace Varn::LumoToolkit {

class SFXInstance;

/// A visual effect: an optional animator, particle systems, an optional sound and an optional
/// camera trigger, played together. Played as a template, it makes a pooled copy at a spawn point
/// and starts it; placed in the scene (a weapon's beam), it can start and stop its particles
/// directly.
class FX : public engine::Component {
  ENGINE_TYPE(FX)

 public:
  /// Optional; receives the trigger "Play".
  engine::Ref<engine::Animator> animator;
  /// Particle systems started and stopped together.
  std::vector<engine::Ref<engine::Particles>> particlesArray;
  /// Sound played under the effect with each play; nothing without a template or a clip.
  SFX soundFx;
  /// Optional camera animator trigger; empty for none.
  std::string cameraTrigger;
  /// Spawn point when the caller gives none.
  engine::Ref<engine::Transform> defaultSpawningCont;
  /// A single system of older effects; started and stopped first when set.
  engine::Ref<engine::Particles> particles;

  /// Copies this effect (a template) through the pools manager under `otherParent` (or the
  /// spawner), places it on the spawner (or defaultSpawningCont) and plays it. With
  /// `otherParent` but no spawner at all, warns and makes nothing (null).
  FX* PlayInstance(engine::Transform* spawnerObj = nullptr,
                   engine::Transform* otherParent = nullptr);
  /// PlayInstance on `fx` when it is set.
  static void TryPlayInstance(FX* fx, engine::Transform* spawnerObj = nullptr,
                              engine::Transform* otherParent = nullptr);
  /// PlayInstance with no spawner and no parent.
  void PlayNow();
  /// Starts the particle systems (playing ones keep playing).
  void PlayParticles();
  /// Stops the particle systems.
  void StopParticles();
  /// The sound of the last play (which may have ended and gone), or none.
  const engine::Ref<SFXInstance>& SfxInstance() const { return sfxInstance_; }

 protected:
  /// Plays everything on this object.
  void PlayInternal();

 private:
  engine::Ref<SFXInstance> sfxInstance_;
};

}  // namespace Varn::LumoToolkit
