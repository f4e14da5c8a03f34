#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Decodes a RIFF WAVE file to interleaved signed 16-bit samples at `rate` frames per second:
/// integer PCM of 8, 16, 24 or 32 bits and 32-bit float, plain or in the extensible format.
/// Mono stays mono; stereo and wider keep their first two channels. Other rates are resampled
/// linearly. Pure code over the bytes, so it runs the same headless and on every device.
class WavFile {
 public:
  struct Decoded {
    int channels = 1;
    std::vector<std::int16_t> samples;
  };

  /// False with `why` set when `bytes` are not a WAV file of those kinds.
  static bool Decode(std::string_view bytes, int rate, Decoded& out, std::string& why);

  WavFile() = delete;
};

}  // namespace engine
