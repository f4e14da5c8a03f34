#pragma once

#include <string>

#include "engine/math/Math.h"

namespace engine {

class Sound;

/// What a voice plays with in a frame.
struct VoiceState {
  /// Linear gain after volume, mixer group and listener, 0 and above.
  float gain = 1.0f;
  /// Playback rate, 1 for the sound as recorded.
  float pitch = 1.0f;
  /// Where the sound is in the listener's space (metres; +z ahead), already scaled by the
  /// source's spatial blend (0 is at the listener: plain two-dimensional sound).
  Vec3 position{0.0f};
};

/// The output the audio system plays its voices on. Voices are numbered 0–31; the system keeps
/// every source's time itself, so a device only plays.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  /// The name the information line shows.
  virtual std::string Name() const = 0;
  /// Whether nothing is heard (the null device).
  virtual bool IsNull() const = 0;
  /// Starts `sound` on `voice` at `offset` seconds, looping or not.
  virtual void Start(int voice, const Sound& sound, double offset, bool loop) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void Update(int voice, const VoiceState& state) = 0;
  /// Whether the device itself is playing `voice`.
  virtual bool IsVoicePlaying(int voice) const = 0;
};

/// The device headless runs and machines without a sound card use: it plays nothing, and the
/// sources keep time all the same.
class NullAudioDevice final : public AudioDevice {
 public:
  std::string Name() const override { return "null"; }
  bool IsNull() const override { return true; }
  void Start(int, const Sound&, double, bool) override {}
  void Stop(int) override {}
  void SetPaused(int, bool) override {}
  void Update(int, const VoiceState&) override {}
  bool IsVoicePlaying(int) const override { return false; }
};

}  // namespace engine
