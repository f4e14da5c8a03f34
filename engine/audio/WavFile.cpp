/*
 * Walks the chunks of a RIFF file in memory, noting its format and sample data, then converts the
 * frames to 16 bits and resamples them if the rates differ. Decoding waits until the walk ends, so
 * the two chunks may come in either order, and a repeated one replaces the earlier. Each failure
 * sets the reason and returns before the output is touched.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Builds the value from its last byte down, whatever the host's byte order: 44 AC 00 00 gives
// 44100. Callers must make sure that four bytes exist at the offset.
std::uint32_t Read32(std::string_view bytes, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
  return v;
}

std::uint16_t Read16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// A channel count of 0 also stands for a format chunk not yet found; blockAlign is the bytes from
// one frame to the next.
struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  std::uint32_t rate = 0;
  int bits = 0;
  std::size_t blockAlign = 0;
};

// One sample of `format` at `p`, as signed 16 bits.
std::int16_t SampleAt(const char* p, const Format& format) {
  if (format.tag == kFloat) {
    float f;
    // Copied because the sample may not be aligned for a float.
    std::memcpy(&f, p, sizeof f);
    if (!std::isfinite(f)) f = 0.0f;
    // Clamping first keeps the scaled value within 16 bits; -1 gives -32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
  }
  const auto* b = reinterpret_cast<const unsigned char*>(p);
  switch (format.bits) {
    case 8:
      // 8-bit samples are unsigned around 128, so flipping the top bit centres them: 128 gives 0,
      // 0 gives -32768 and 255 gives 32512.
      return static_cast<std::int16_t>((b[0] ^ 0x80) << 8);
    case 16:
      return static_cast<std::int16_t>(b[0] | (b[1] << 8));
    case 24:
      // Wider integers keep their two highest bytes; the lower ones are dropped without rounding.
      return static_cast<std::int16_t>(b[1] | (b[2] << 8));
    default:
      return static_cast<std::int16_t>(b[2] | (b[3] << 8));
  }
}

}  // namespace

bool WavFile::Decode(std::string_view bytes, int rate, Decoded& out, std::string& why) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    why = "no RIFF WAVE header";
    return false;
  }
  Format format;
  std::string_view data;
  bool haveData = false;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    const std::string_view id = bytes.substr(at, 4);
    const std::size_t size = Read32(bytes, at + 4);
    const std::size_t body = at + 8;
    const std::size_t available = std::min(size, bytes.size() - body);
    if (id == "fmt ") {
      if (available < 16) {
        why = "the format chunk is too short";
        return false;
      }
      format.tag = Read16(bytes, body);
      format.channels = Read16(bytes, body + 2);
      format.rate = Read32(bytes, body + 4);
      format.blockAlign = Read16(bytes, body + 12);
      format.bits = Read16(bytes, body + 14);
      // The extensible format holds its real tag in the first two bytes of the subformat, at
      // offset 24, hence the 26 bytes needed.
      if (format.tag == kExtensible && available >= 26) format.tag = Read16(bytes, body + 24);
    } else if (id == "data") {
      data = bytes.substr(body, available);  // a truncated file keeps what it holds
      haveData = true;
    }
    // Chunks are padded to even lengths, so a size of 5 moves on 6 bytes. The declared size is
    // used, so a chunk cut short by the file's end also ends the loop.
    at = body + size + (size & 1);
  }
  if (format.channels == 0) {
    why = "no format chunk";
    return false;
  }
  if (!haveData) {
    why = "no data chunk";
    return false;
  }
  const bool integer = format.tag == kPcm && (format.bits == 8 || format.bits == 16 ||
                                              format.bits == 24 || format.bits == 32);
  const bool floating = format.tag == kFloat && format.bits == 32;
  if (!integer && !floating) {
    why = "unsupported sample format " + std::to_string(format.tag) + " with " +
          std::to_string(format.bits) + " bits";
    return false;
  }
  const std::size_t sampleBytes = static_cast<std::size_t>(format.bits / 8);
  // Guarantees that the samples read below stay inside their frame: three 16-bit channels need at
  // least 6 bytes.
  if (format.rate == 0 ||
      format.blockAlign < sampleBytes * static_cast<std::size_t>(format.channels)) {
    why = "bad rate or block size";
    return false;
  }

  out.channels = format.channels >= 2 ? 2 : 1;
  // A partial last frame is dropped: 10 bytes in blocks of 4 give 2 frames.
  const std::size_t frames = data.size() / format.blockAlign;
  std::vector<std::int16_t> source(frames * static_cast<std::size_t>(out.channels));
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < out.channels; ++c)
      source[f * out.channels + c] =
          SampleAt(data.data() + f * format.blockAlign + c * sampleBytes, format);

  if (format.rate == static_cast<std::uint32_t>(rate)) {
    out.samples = std::move(source);
    return true;
  }
  // Multiplied in 64 bits before dividing: 100 frames at 22050 become 200 at 44100. Zero frames
  // give zero here, so the loop below never computes frames - 1 from 0.
  const std::size_t outFrames = static_cast<std::size_t>(
      static_cast<std::uint64_t>(frames) * static_cast<std::uint64_t>(rate) / format.rate);
  out.samples.assign(outFrames * static_cast<std::size_t>(out.channels), 0);
  const double step = static_cast<double>(format.rate) / rate;
  for (std::size_t f = 0; f < outFrames; ++f) {
    const double at = static_cast<double>(f) * step;
    const std::size_t i = static_cast<std::size_t>(at);
    const double t = at - static_cast<double>(i);
    // The last source frame has no successor and blends with itself: in that example output frame
    // 199 falls at 99.5, between frame 99 and itself.
    const std::size_t next = std::min(i + 1, frames - 1);
    for (int c = 0; c < out.channels; ++c) {
      const double a = source[i * out.channels + c];
      const double b = source[next * out.channels + c];
      out.samples[f * out.channels + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * t));
    }
  }
  return true;
}

}  // namespace engine
