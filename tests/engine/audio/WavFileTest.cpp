/*
 * Feeds WavFile::Decode with WAV files built in memory and compares the channels, samples or
 * refusal text it gives back. Put16, Put32 and Samples16 write little-endian pieces and Wav joins
 * them into a file, so a case states only its format and data. Decode is asked for 44100 Hz
 * throughout, so only the 22050 Hz file is resampled.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using engine::WavFile;

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12.
void Put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A RIFF WAVE file of `data` bytes in the given format, with an odd-sized chunk before the
// format chunk to be skipped over.
std::string Wav(std::uint16_t tag, int channels, std::uint32_t rate, int bits,
                const std::string& data) {
  std::string body = "WAVE";
  body += "junk";
  // A RIFF chunk's size leaves out its pad byte. A decoder that skipped 3 bytes instead of 4 would
  // miss the format chunk.
  Put32(body, 3);
  body += std::string(4, '\0');  // three bytes and the pad byte
  body += "fmt ";
  // The size of the six fields below: 2 + 2 + 4 + 4 + 2 + 2.
  Put32(body, 16);
  Put16(body, tag);
  Put16(body, static_cast<std::uint16_t>(channels));
  Put32(body, rate);
  Put32(body, rate * static_cast<std::uint32_t>(channels * bits / 8));
  // Integer division: 16-bit stereo gives 4 bytes, but 4-bit mono gives 0.
  Put16(body, static_cast<std::uint16_t>(channels * bits / 8));
  Put16(body, static_cast<std::uint16_t>(bits));
  body += "data";
  Put32(body, static_cast<std::uint32_t>(data.size()));
  body += data;
  std::string file = "RIFF";
  // The RIFF size counts what follows it, so it includes the "WAVE" at the start of the body.
  Put32(file, static_cast<std::uint32_t>(body.size()));
  return file + body;
}

std::string Samples16(const std::vector<std::int16_t>& samples) {
  std::string out;
  for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
  return out;
}

TEST(WavFile, DecodesEachSampleFormatToSigned16Bits) {
  float floats[] = {0.5f, -1.0f};
  std::string floatData(sizeof floats, '\0');
  // Copies the host's own float bytes, which match the file format on a little-endian host.
  std::memcpy(floatData.data(), floats, sizeof floats);
  struct Case {
    const char* what;
    std::string file;
    int channels;
    std::vector<std::int16_t> samples;
  };
  // Expected values by format: 8-bit 0xFF is 127 above the middle, shifted to 127 << 8; the 24-bit
  // bytes 01 34 12 are 0x123401, whose top two bytes are 0x1234; float 0.5 * 32767 is 16383.5,
  // rounded to 16384. Lengths are given where a zero byte may occur.
  const Case cases[] = {
      {"16-bit mono", Wav(1, 1, 44100, 16, Samples16({1000, -2000})), 1, {1000, -2000}},
      {"8-bit is unsigned around 128",
       Wav(1, 1, 44100, 8, std::string("\x80\xFF\x00", 3)),
       1,
       {0, 127 << 8, -32768}},
      {"24-bit keeps its top two bytes",
       Wav(1, 1, 44100, 24, std::string("\x01\x34\x12", 3)),
       1,
       {0x1234}},
      {"float", Wav(3, 1, 44100, 32, floatData), 1, {16384, -32767}},
      {"stereo stays stereo", Wav(1, 2, 44100, 16, Samples16({1, 2, 3, 4})), 2, {1, 2, 3, 4}},
      {"wider keeps its first two channels",
       Wav(1, 3, 44100, 16, Samples16({1, 2, 3, 4, 5, 6})),
       2,
       {1, 2, 4, 5}},
  };
  for (const Case& c : cases) {
    WavFile::Decoded out;
    std::string why;
    ASSERT_TRUE(WavFile::Decode(c.file, 44100, out, why)) << c.what << ": " << why;
    EXPECT_EQ(out.channels, c.channels) << c.what;
    EXPECT_EQ(out.samples, c.samples) << c.what;
  }
}

TEST(WavFile, ResamplesToTheEnginesRateLinearly) {
  WavFile::Decoded out;
  std::string why;
  ASSERT_TRUE(WavFile::Decode(Wav(1, 1, 22050, 16, Samples16({0, 1000, 2000})), 44100, out, why));
  // Output samples fall at 0, 0.5, 1, 1.5, 2 and 2.5 in the input; the last has no right neighbour
  // and repeats 2000.
  EXPECT_EQ(out.samples, (std::vector<std::int16_t>{0, 500, 1000, 1500, 2000, 2000}));
}

TEST(WavFile, RefusesWhatIsNotAReadableWavFile) {
  const std::string pcm = Samples16({1, 2});
  std::string noData = Wav(1, 1, 44100, 16, pcm);
  // The new name has the same length, so every size still fits and only the data chunk is lacking.
  noData.replace(noData.find("data"), 4, "dat_");
  struct Case {
    std::string file;
    const char* why;
  };
  // The 4-bit case also has a block size of 0, so its text shows that the format is checked before
  // the block size.
  const Case cases[] = {
      {"", "no RIFF WAVE header"},
      {std::string("RIFF\x04\0\0\0AVI ", 12), "no RIFF WAVE header"},
      {std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk"},
      {noData, "no data chunk"},
      {Wav(2, 1, 44100, 4, pcm), "unsupported sample format 2 with 4 bits"},
      {Wav(3, 1, 44100, 64, pcm), "unsupported sample format 3 with 64 bits"},
      {Wav(1, 1, 0, 16, pcm), "bad rate or block size"},
  };
  for (const Case& c : cases) {
    WavFile::Decoded out;
    std::string why;
    EXPECT_FALSE(WavFile::Decode(c.file, 44100, out, why)) << c.why;
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace
