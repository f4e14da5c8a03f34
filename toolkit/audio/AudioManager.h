#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "engine/audio/Listener.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Varn::LumoToolkit {

/// Switches the game's sound on and off by mixer group (0 dB on, -100 dB off) and plays the
/// music, with an optional cross-fade between two music sources.
class AudioManager : public engine::Component {
  ENGINE_TYPE(AudioManager)

 public:
  /// Volume written to an enabled group's parameter, dB.
  static constexpr float kEnabledDb = 0.0f;
  /// Volume written to a disabled group's parameter, dB.
  static constexpr float kDisabledDb = -100.0f;

  engine::Ref<engine::Mixer> mixer;
  engine::Ref<engine::Listener> listener;
  std::string sfxVolumeParamName;
  std::string musicVolumeParamName;

  void Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled);
  void SetMasterEnabled(bool enabled);
  void SetMusicEnabled(bool enabled);
  void SetSFXEnabled(bool enabled);
  /// Plays `source` at once at volume 1 as the music, stopping any fade and the current music.
  void PlayMusic(engine::SoundSource* source);
  /// Fades from the current music to `newSource` over `duration` scaled seconds.
  void CrossFadeMusic(engine::SoundSource* newSource, float duration);
  /// Stops and forgets the current music; a running fade goes on.
  void StopCurrentMusic();

  /// The music playing or fading in now, or null.
  engine::SoundSource* CurrentMusic() const { return currentMusicSource.TryGet(); }
  /// Whether a cross-fade is running.
  bool CrossFading() const { return fading; }

 private:
  void SetGroupEnabled(const std::string& paramName, bool enabled);
  void StopCrossFade();
  engine::Routine CrossFadeCoroutine(engine::Ref<engine::SoundSource> prevSource,
                                     engine::Ref<engine::SoundSource> newSource, float duration);

  engine::Ref<engine::SoundSource> currentMusicSource;
  engine::RoutineHandle crossFadeCoroutine;
  // Whether the remembered routine still runs (a fade of no length ends inside StartRoutine).
  bool fading = false;
};

}  // namespace Varn::LumoToolkit
