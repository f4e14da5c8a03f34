#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"

#include "engine/audio/Mixer.h"

namespace engine {
class Sound;
class Transform;
}  // namespace engine

namespace Varn::LumoToolkit {

class SFXInstance;

/// A sound effect as authored inside whatever plays it: an optional template of the sound
/// object, an optional clip that replaces the template's, an optional mixer group to play into.
class SFX {
 public:
  engine::Ref<SFXInstance> customPrefab;
  engine::Ref<engine::Sound> clip;
  engine::MixerOutput group;

  /// Plays the effect in a new object under `parent`; null (nothing plays) without a template
  /// or a clip.
  SFXInstance* Play(engine::Transform* parent) const;

 private:
  SFXInstance* Instanciate(engine::Transform* parent) const;
  static SFXInstance* createDefaultInstance();
};

}  // namespace Varn::LumoToolkit
