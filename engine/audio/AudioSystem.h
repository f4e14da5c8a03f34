#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Listener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Runtime.h"
#include "engine/core/SlotList.h"

namespace engine {

/// The runtime's sound: a device, 32 voices and the sources playing on them. Every frame, at
/// the animation stage after the animators, it advances each playing source's time by the
/// real delta times its pitch, ends the sounds that are over, and sends each voice its gain
/// (volume × mixer group × listener) and its position relative to the listener.
///
/// Voice stealing: a source that starts while all 32 voices are taken gets the voice of the
/// source that started longest ago among those that do not loop; when every voice loops, of
/// the one that started longest ago. The robbed source stops.
class AudioSystem final : public RuntimeSystem {
 public:
  static constexpr int kVoices = 32;

  /// Whether the session's audio systems made from now on use the null device (`--mute`,
  /// headless runs) instead of OpenAL Soft's default device. Default false.
  static void SetNullDeviceDefault(bool useNull);
  static bool NullDeviceDefault();

  /// Opens a sound card's device for `voices` voices, or gives null with `why` set. The
  /// device layer installs OpenAL Soft's at start-up; without one (the headless engine alone)
  /// every audio system plays on the null device.
  using DeviceOpener = std::unique_ptr<AudioDevice> (*)(int voices, std::string& why);
  static void SetDeviceOpener(DeviceOpener opener);

  /// Opens the device: the sound card's (OpenAL Soft's default device), falling back to the
  /// null device when there is none, or the null device when `useNull` (or the default says
  /// so). Logs one line naming the device.
  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem() override;

  /// Closes the device and opens another (the sources playing go on, on the new device).
  void OpenDevice(bool useNull);
  const AudioDevice& Device() const { return *device_; }
  /// The device's name as the information line shows it.
  const std::string& DeviceName() const { return deviceName_; }

  /// Voices taken now (playing or paused sources).
  int VoicesInUse() const;
  /// The voice `source` plays on, or -1.
  int VoiceOf(const SoundSource& source) const { return source.voice_; }
  /// What voice `voice` was last sent.
  const VoiceState& Voice(int voice) const { return states_[voice]; }
  /// The listener heard through, or null (then everything is silent).
  Listener* CurrentListener() const;

  void Advance(float delta) override;
  /// After the animators (positions are final), before the UI and drawing (see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::AUDIO;

 private:
  friend class SoundSource;
  friend class Listener;
  void Play(SoundSource& source);
  void Stop(SoundSource& source);
  void SetPaused(SoundSource& source, bool paused);
  void Add(Listener& listener) { listeners_.Add(listener); }
  void Remove(Listener& listener) { listeners_.Remove(listener); }
  int TakeVoice();
  VoiceState StateOf(const SoundSource& source, const Listener* listener) const;

  Runtime& runtime_;
  std::unique_ptr<AudioDevice> device_;
  std::string deviceName_;
  SoundSource* voices_[kVoices] = {};
  VoiceState states_[kVoices] = {};
  SlotList<SoundSource, &SoundSource::systemSlot_> sources_{64};
  SlotList<Listener, &Listener::systemSlot_> listeners_{4};
  std::uint64_t plays_ = 0;
};

}  // namespace engine
