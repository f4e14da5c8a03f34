#include "engine/audio/Sound.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/WavFile.h"

namespace engine {

std::unique_ptr<Sound> Sound::FromWav(const std::string& bytes, std::vector<Problem>& problems,
                                      const std::string& file) {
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
  if (sound->Frames() == 0) problems.push_back({file, "", "the WAV file holds no sound"});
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
