#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Sound.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class AudioSystem;

/// Plays a Sound at its object, into a mixer group, on one of the audio system's voices. Its
/// time runs in real seconds times its pitch, on every device (the null one too), so
/// IsPlaying turns false when the sound would have ended. Stops when disabled or deactivated.
class SoundSource final : public Component {
  ENGINE_TYPE(SoundSource)

 public:
  /// The sound played; setting it stops the source.
  const Sound* GetSound() const { return sound_.TryGet(); }
  void SetSound(Ref<Sound> sound);
  /// Linear volume, 0–1.
  float Volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback rate, 0.01–4 (2 plays an octave up, in half the time).
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool PlayOnCreate() const { return playOnCreate_; }
  void SetPlayOnCreate(bool play) { playOnCreate_ = play; }
  /// 0 plays flat at the listener (two-dimensional), 1 fully placed in the world.
  float SpatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);
  /// The mixer group it plays into; empty: straight to the listener.
  const MixerOutput& Output() const { return output_; }
  void SetOutput(MixerOutput output);

  /// Plays from the start (again, when playing). Without a sound, a warning naming the object.
  void Play();
  /// Stops and rewinds.
  void Stop();
  /// Holds the sound where it is; Play starts it over, UnPause goes on.
  void Pause();
  void UnPause();
  /// Playing and not paused.
  bool IsPlaying() const { return state_ == State::PLAYING; }
  bool IsPaused() const { return state_ == State::PAUSED; }
  /// Seconds into the sound.
  double Time() const { return time_; }

  void OnCreate() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnAfterLoad();

 private:
  friend class AudioSystem;
  enum class State { STOPPED, PLAYING, PAUSED };

  AudioSystem* System() const;

  Ref<Sound> sound_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnCreate_ = false;
  float spatialBlend_ = 0.0f;
  MixerOutput output_;

  State state_ = State::STOPPED;
  double time_ = 0.0;
  int voice_ = -1;
  int group_ = -1;             // the output group's index in its mixer
  std::uint64_t started_ = 0;  // play order, for voice stealing
  int systemSlot_ = -1;
};

}  // namespace engine
