/*
 * Maps each voice number to one OpenAL source and each sound to one cached buffer. Open builds the
 * device, context and sources, and the destructor releases them in reverse. In between, the voice
 * methods ignore numbers out of range and make this device's context current before touching a
 * source. A static initializer at the end registers Open with the audio system.
 */
#include "engine/device/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Sound.h"

namespace engine {

// Every early return destroys the half-built object, so the destructor has to cope with a missing
// device, context or sources.
std::unique_ptr<OpenAlDevice> OpenAlDevice::Open(int voices, std::string& why) {
  std::unique_ptr<OpenAlDevice> out(new OpenAlDevice());
  out->device_ = alcOpenDevice(nullptr);
  if (!out->device_) {
    why = "no OpenAL device could be opened";
    return nullptr;
  }
  // Key and value pairs ended by a zero, asking the device to mix at the sounds' own rate.
  const ALCint attributes[] = {ALC_FREQUENCY, Sound::kRate, 0};
  out->context_ = alcCreateContext(out->device_, attributes);
  if (!out->context_ || !alcMakeContextCurrent(out->context_)) {
    why = "the OpenAL device refused a context";
    return nullptr;
  }
  const ALCchar* name = nullptr;
  if (alcIsExtensionPresent(out->device_, "ALC_ENUMERATE_ALL_EXT"))
    name = alcGetString(out->device_, ALC_ALL_DEVICES_SPECIFIER);
  if (!name || !*name) name = alcGetString(out->device_, ALC_DEVICE_SPECIFIER);
  out->name_ = std::string("OpenAL Soft, ") + (name && *name ? name : "default device");
  // The upper bound is the size of sources_: a request for 40 voices gets 32, and a negative one
  // gets 0.
  out->voices_ = std::clamp(voices, 0, 32);
  alGenSources(out->voices_, out->sources_);
  if (alGetError() != AL_NO_ERROR) {
    why = "the OpenAL device gave no sources";
    // Keeps the destructor from stopping and deleting sources that were never made.
    out->voices_ = 0;
    return nullptr;
  }
  for (int i = 0; i < out->voices_; ++i) {
    // Positions come in the listener's space, so the listener stays at the origin.
    alSourcei(out->sources_[i], AL_SOURCE_RELATIVE, AL_TRUE);
    // Under OpenAL's default distance model a mono sound keeps full gain up to 2 units and has
    // half of it at 4.
    alSourcef(out->sources_[i], AL_REFERENCE_DISTANCE, 2.0f);
  }
  return out;
}

OpenAlDevice::~OpenAlDevice() {
  if (context_) {
    Current();
    // OpenAL refuses to delete a buffer still attached to a source, so the sources let go first.
    // The context must likewise stop being current before it is destroyed, and the device closes
    // last.
    for (int i = 0; i < voices_; ++i) {
      alSourceStop(sources_[i]);
      alSourcei(sources_[i], AL_BUFFER, 0);
    }
    if (voices_ > 0) alDeleteSources(voices_, sources_);
    for (const auto& [id, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  if (device_) alcCloseDevice(device_);
}

void OpenAlDevice::Current() const {
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

// Needs the context current. A buffer is filled once per InstanceId and kept until the device
// goes, so later changes to a sound's samples are not heard.
unsigned OpenAlDevice::Buffer(const Sound& sound) {
  if (auto it = buffers_.find(sound.InstanceId()); it != buffers_.end()) return it->second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const auto& samples = sound.Samples();
  alBufferData(buffer, sound.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
               samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
               Sound::kRate);
  buffers_.emplace(sound.InstanceId(), buffer);
  return buffer;
}

void OpenAlDevice::Start(int voice, const Sound& sound, double offset, bool loop) {
  if (voice < 0 || voice >= voices_) return;
  Current();
  const ALuint source = sources_[voice];
  // A source that is playing or paused rejects a new buffer, so it is stopped before the swap.
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(Buffer(sound)));
  alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
  alSourcePlay(source);
}

void OpenAlDevice::Stop(int voice) {
  if (voice < 0 || voice >= voices_) return;
  Current();
  alSourceStop(sources_[voice]);
  alSourcei(sources_[voice], AL_BUFFER, 0);
}

void OpenAlDevice::SetPaused(int voice, bool paused) {
  if (voice < 0 || voice >= voices_) return;
  Current();
  // Playing a paused source resumes it where it was held, while playing one that is already
  // running starts it over.
  if (paused)
    alSourcePause(sources_[voice]);
  else
    alSourcePlay(sources_[voice]);
}

void OpenAlDevice::Update(int voice, const VoiceState& state) {
  if (voice < 0 || voice >= voices_) return;
  Current();
  const ALuint source = sources_[voice];
  alSourcef(source, AL_GAIN, state.gain);
  // OpenAL rejects a pitch of zero or less, so 0 becomes 0.01.
  alSourcef(source, AL_PITCH, std::clamp(state.pitch, 0.01f, 4.0f));
  // OpenAL looks down -z; the engine's listener looks down +z.
  alSource3f(source, AL_POSITION, state.position.x, state.position.y, -state.position.z);
}

bool OpenAlDevice::IsVoicePlaying(int voice) const {
  if (voice < 0 || voice >= voices_) return false;
  Current();
  ALint playing = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &playing);
  // A paused voice counts as not playing, just like a finished one.
  return playing == AL_PLAYING;
}

namespace {
// Linked whole, the device layer gives every audio system the sound card.
const bool kOpenerSet = [] {
  // Runs during static initialisation; kOpenerSet exists to give this call a place to happen.
  AudioSystem::SetDeviceOpener([](int voices, std::string& why) -> std::unique_ptr<AudioDevice> {
    return OpenAlDevice::Open(voices, why);
  });
  return true;
}();
}  // namespace

}  // namespace engine
