#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio/AudioDevice.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

/// Plays the voices through OpenAL Soft's default device: one OpenAL source per voice, one
/// buffer per sound (made the first time the sound plays).
class OpenAlDevice final : public AudioDevice {
 public:
  /// The default device, or null with `why` set when there is none (no sound card).
  static std::unique_ptr<OpenAlDevice> Open(int voices, std::string& why);
  ~OpenAlDevice() override;
  OpenAlDevice(const OpenAlDevice&) = delete;
  OpenAlDevice& operator=(const OpenAlDevice&) = delete;

  std::string Name() const override { return name_; }
  bool IsNull() const override { return false; }
  void Start(int voice, const Sound& sound, double offset, bool loop) override;
  void Stop(int voice) override;
  void SetPaused(int voice, bool paused) override;
  void Update(int voice, const VoiceState& state) override;
  bool IsVoicePlaying(int voice) const override;

 private:
  OpenAlDevice() = default;
  // Makes this device's context the current one (several runtimes may each hold a device).
  void Current() const;
  unsigned Buffer(const Sound& sound);

  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  std::string name_;
  unsigned sources_[32] = {};
  int voices_ = 0;
  std::unordered_map<int, unsigned> buffers_;  // by the sound's InstanceId
};

}  // namespace engine
