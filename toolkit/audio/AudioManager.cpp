/*
 * Switches sound through the listener and two mixer parameters, and tracks one current music
 * source that PlayMusic and CrossFadeMusic replace. Both stop a running fade first, so two fade
 * routines never set volumes against each other. The fade itself is a coroutine that advances once
 * per frame.
 */
#include "toolkit/audio/AudioManager.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/audio/Listener.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"

namespace Varn::LumoToolkit {

void AudioManager::Setup(bool masterEnabled, bool sfxEnabled, bool musicEnabled) {
  SetMasterEnabled(masterEnabled);
  SetMusicEnabled(musicEnabled);
  SetSFXEnabled(sfxEnabled);
}

void AudioManager::SetMasterEnabled(bool enabled) {
  // The master switch works on the listener, so the music and effects parameters keep their values
  // while it is off.
  if (listener) listener->SetEnabled(enabled);
}

void AudioManager::SetMusicEnabled(bool enabled) {
  SetGroupEnabled(musicVolumeParamName, enabled);
}

void AudioManager::SetSFXEnabled(bool enabled) {
  SetGroupEnabled(sfxVolumeParamName, enabled);
}

void AudioManager::SetGroupEnabled(const std::string& paramName, bool enabled) {
  // A name the mixer does not expose changes nothing; the answer is not needed.
  if (mixer) (void)mixer->SetParameter(paramName, enabled ? kEnabledDb : kDisabledDb);
}

void AudioManager::StopCurrentMusic() {
  if (!currentMusicSource) return;
  currentMusicSource->Stop();
  currentMusicSource.Reset();
}

void AudioManager::PlayMusic(engine::SoundSource* source) {
  // Stopped before the volume is set: a fade still running could overwrite the 1 below if `source`
  // is one of its two sources.
  StopCrossFade();
  StopCurrentMusic();
  // A source that was faded out earlier keeps its last low volume, so it is raised again before
  // playing.
  source->SetVolume(1.0f);
  source->Play();
  currentMusicSource = source;
}

void AudioManager::CrossFadeMusic(engine::SoundSource* newSource, float duration) {
  StopCrossFade();
  engine::Ref<engine::SoundSource> previous = currentMusicSource;
  currentMusicSource = newSource;
  // Set before StartRoutine, because a fade with a duration of 0 clears the flag inside that call;
  // setting it afterwards would leave it true with no fade running.
  fading = true;
  crossFadeCoroutine = StartRoutine(CrossFadeCoroutine(previous, newSource, duration));
}

void AudioManager::StopCrossFade() {
  if (fading) StopRoutine(crossFadeCoroutine);
  crossFadeCoroutine = {};
  fading = false;
}

engine::Routine AudioManager::CrossFadeCoroutine(engine::Ref<engine::SoundSource> prevSource,
                                                 engine::Ref<engine::SoundSource> newSource,
                                                 float duration) {
  if (newSource) newSource->Play();
  float t = 0.0f;
  // The two volumes add up to 1: with a duration of 2, t = 0.5 gives the old source 0.75 and the
  // new one 0.25. A duration of 0 or less skips the loop, so there is no division by zero.
  while (t < duration) {
    if (prevSource) prevSource->SetVolume(1.0f - t / duration);
    if (newSource) newSource->SetVolume(t / duration);
    co_await engine::FrameEnd();
    t += GetClock().Delta();
  }
  if (prevSource) prevSource->Stop();
  fading = false;
  co_await engine::NextFrame();
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::AudioManager, engine::Component) {
  using Varn::LumoToolkit::AudioManager;
  t.Field("mixer", &AudioManager::mixer);
  t.Field("listener", &AudioManager::listener);
  t.Field("sfxVolumeParamName", &AudioManager::sfxVolumeParamName);
  t.Field("musicVolumeParamName", &AudioManager::musicVolumeParamName);
}
