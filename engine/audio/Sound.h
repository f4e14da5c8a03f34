#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "engine/assets/Problem.h"

namespace engine {

/// A sound clip (`*.wav`), converted once at load to the engine's mixing format: signed 16-bit
/// samples at kRate frames per second, mono or stereo as the file was (only mono sounds are
/// placed in 3-D). Immutable.
class Sound final : public Asset {
  ENGINE_TYPE(Sound)

 public:
  /// Frames per second of every sound and of the device.
  static constexpr int kRate = 44100;

  /// Reads a WAV file's bytes (WavFile); null with a problem naming `file` when it cannot.
  static std::unique_ptr<Sound> FromWav(const std::string& bytes, std::vector<Problem>& problems,
                                        const std::string& file = "");
  /// A sound from interleaved 16-bit samples at kRate (tools, tests).
  static std::unique_ptr<Sound> FromSamples(std::vector<std::int16_t> samples, int channels = 1);

  /// 1 or 2.
  int Channels() const { return channels_; }
  /// Frames (one sample per channel each).
  int Frames() const { return static_cast<int>(samples_.size()) / channels_; }
  /// Seconds at pitch 1.
  double Length() const { return static_cast<double>(Frames()) / kRate; }
  /// Interleaved samples.
  const std::vector<std::int16_t>& Samples() const { return samples_; }

 private:
  std::vector<std::int16_t> samples_;
  int channels_ = 1;
};

}  // namespace engine
