#include "engine/audio/Sound.h"

#include <mutex>
#include <unordered_map>

#include "engine/assets/TypeRegistry.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/WavFile.h"

namespace engine {
namespace {

// What a WAV file converts to, kept for the process: each game session loads its sounds
// afresh, and converting them is most of a session's load (a balance report loads one per
// attempt). Keyed by the file's bytes, so a changed file converts anew.
struct Converted {
  int channels = 1;
  std::vector<std::int16_t> samples;
};

std::mutex convertedLock;

std::unordered_map<std::string, Converted>& ConvertedWavs() {
  static std::unordered_map<std::string, Converted> wavs;
  return wavs;
}

}  // namespace

std::unique_ptr<Sound> Sound::FromWav(const std::string& bytes, std::vector<Problem>& problems,
                                      const std::string& file) {
  {
    const std::lock_guard<std::mutex> hold(convertedLock);
    const auto known = ConvertedWavs().find(bytes);
    if (known != ConvertedWavs().end())
      return FromSamples(known->second.samples, known->second.channels);
  }
  WavFile::Decoded wav;
  std::string why;
  // The wording content checks have always given (the formats are those SDL reads).
  if (!WavFile::Decode(bytes, kRate, wav, why)) {
    problems.push_back({file, "", "not a WAV file SDL can read: " + why});
    return nullptr;
  }
  auto sound = std::make_unique<Sound>();
  sound->channels_ = wav.channels;
  sound->samples_ = std::move(wav.samples);
  if (sound->Frames() == 0) {
    problems.push_back({file, "", "the WAV file holds no sound"});
    return sound;
  }
  const std::lock_guard<std::mutex> hold(convertedLock);
  ConvertedWavs().emplace(bytes, Converted{sound->channels_, sound->samples_});
  return sound;
}

std::unique_ptr<Sound> Sound::FromSamples(std::vector<std::int16_t> samples, int channels) {
  auto sound = std::make_unique<Sound>();
  sound->channels_ = channels >= 2 ? 2 : 1;
  sound->samples_ = std::move(samples);
  return sound;
}

namespace {
const bool kLoaderAdded = [] {
  AssetDatabase::AddLoader(".wav", [](const std::string& path, const std::string& bytes,
                                      std::vector<Problem>& problems) {
    return std::unique_ptr<Asset>(Sound::FromWav(bytes, problems, path));
  });
  return true;
}();
}  // namespace

}  // namespace engine

ENGINE_FIELDS(engine::Sound, engine::Asset) {}
