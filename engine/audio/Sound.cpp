#include "engine/audio/Sound.h"

#include <SDL.h>

#include <cstring>
#include <mutex>
#include <unordered_map>

#include "engine/assets/AssetDatabase.h"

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
  SDL_AudioSpec wav;
  Uint8* data = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &data, &length)) {
    problems.push_back({file, "", std::string("not a WAV file SDL can read: ") + SDL_GetError()});
    return nullptr;
  }
  const int channels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_S16SYS,
                        static_cast<Uint8>(channels), kRate) < 0) {
    problems.push_back({file, "", std::string("cannot convert the WAV file: ") + SDL_GetError()});
    SDL_FreeWAV(data);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<std::size_t>(length) *
                          static_cast<std::size_t>(cvt.len_mult));
  if (length > 0) std::memcpy(work.data(), data, length);
  SDL_FreeWAV(data);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
    problems.push_back({file, "", std::string("cannot convert the WAV file: ") + SDL_GetError()});
    return nullptr;
  }
  const int converted = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
  auto sound = std::make_unique<Sound>();
  sound->channels_ = channels;
  sound->samples_.resize(static_cast<std::size_t>(converted) / sizeof(std::int16_t));
  std::memcpy(sound->samples_.data(), work.data(), sound->samples_.size() * sizeof(std::int16_t));
  if (sound->Frames() == 0) {
    problems.push_back({file, "", "the WAV file holds no sound"});
    return sound;
  }
  const std::lock_guard<std::mutex> hold(convertedLock);
  ConvertedWavs().emplace(bytes, Converted{channels, sound->samples_});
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
