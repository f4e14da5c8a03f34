/*
 * Plays sound sources on a fixed set of device voices and keeps their time itself. Play gives a
 * source a voice, Advance moves its time and sends the voice fresh state each frame, and Stop
 * frees the voice. A source's voice_ and the voices_ entry pointing back at it must change
 * together. Because time is kept here and not in the device, OpenDevice can swap devices in
 * mid-sound.
 */
#include "engine/audio/AudioSystem.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

// Whether the session's runtimes open the null device (see Services).
struct DeviceChoice {
  bool useNull = false;
};

bool& NullDefault() {
  return Services::Of<DeviceChoice>().useNull;
}

AudioSystem::DeviceOpener& Opener() {
  // Null until SetDeviceOpener is called; one opener serves the whole process, while the
  // null-device choice lives in Services.
  static AudioSystem::DeviceOpener opener = nullptr;
  return opener;
}

}  // namespace

void AudioSystem::SetNullDeviceDefault(bool useNull) {
  NullDefault() = useNull;
}

bool AudioSystem::NullDeviceDefault() {
  return NullDefault();
}

void AudioSystem::SetDeviceOpener(DeviceOpener opener) {
  Opener() = opener;
}

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
  OpenDevice(NullDefault());
}

AudioSystem::~AudioSystem() {
  // Sources outlive the system only while the scene is torn down; they must not call back.
  for (std::size_t i = 0; i < sources_.Size(); ++i) {
    if (SoundSource* s = sources_.At(i)) {
      s->state_ = SoundSource::State::STOPPED;
      s->voice_ = -1;
      s->systemSlot_ = -1;
    }
  }
}

void AudioSystem::OpenDevice(bool useNull) {
  // The old device is closed before the opener runs, so two are not held at once.
  device_.reset();
  std::string why;
  if (!useNull) {
    if (!Opener())
      why = "no sound device in this build";
    else if (auto card = Opener()(kVoices, why))
      device_ = std::move(card);
  }
  if (device_) {
    deviceName_ = device_->Name();
    Log::Info("Audio device: " + deviceName_);
  } else {
    device_ = std::make_unique<NullAudioDevice>();
    deviceName_ = useNull ? "null (muted)" : "null (" + why + ")";
    Log::Info("Audio device: " + deviceName_);
  }
  // Whatever was playing goes on on the new device.
  for (int v = 0; v < kVoices; ++v) {
    SoundSource* s = voices_[v];
    if (!s || !s->GetSound()) continue;
    // Starts from the source's own time_, then pauses again if needed, because Start by itself
    // sets the voice playing. In the constructor voices_ is still empty and this loop does
    // nothing.
    device_->Start(v, *s->GetSound(), s->time_, s->loop_);
    if (s->state_ == SoundSource::State::PAUSED) device_->SetPaused(v, true);
  }
}

int AudioSystem::VoicesInUse() const {
  int n = 0;
  for (const SoundSource* s : voices_) n += s != nullptr;
  return n;
}

Listener* AudioSystem::CurrentListener() const {
  for (std::size_t i = 0; i < listeners_.Size(); ++i)
    if (Listener* l = listeners_.At(i)) return l;
  return nullptr;
}

// Returns a free voice if there is one, else robs a source. With a loop started as play 3 and a
// one-shot started as play 9, the one-shot loses its voice although it is newer.
int AudioSystem::TakeVoice() {
  for (int v = 0; v < kVoices; ++v)
    if (!voices_[v]) return v;
  int oldest = -1, oldestLooping = -1;
  for (int v = 0; v < kVoices; ++v) {
    const SoundSource* s = voices_[v];
    int& best = s->loop_ ? oldestLooping : oldest;
    if (best < 0 || s->started_ < voices_[best]->started_) best = v;
  }
  // No slot is empty by now, so at least one of the two candidates is set.
  const int voice = oldest >= 0 ? oldest : oldestLooping;
  Stop(*voices_[voice]);
  return voice;
}

void AudioSystem::Play(SoundSource& source) {
  // A source that already holds a voice restarts on it. The source must have a sound, as it is
  // dereferenced below.
  if (source.voice_ < 0) source.voice_ = TakeVoice();
  voices_[source.voice_] = &source;
  source.state_ = SoundSource::State::PLAYING;
  source.time_ = 0.0;
  // A running count, not a time, so two sources started in the same frame still have an order for
  // TakeVoice.
  source.started_ = ++plays_;
  sources_.Add(source);
  states_[source.voice_] = StateOf(source, CurrentListener());
  // State goes out before Start so that the sound begins with its own gain and position, not those
  // of the voice's last user.
  device_->Update(source.voice_, states_[source.voice_]);
  device_->Start(source.voice_, *source.GetSound(), 0.0, source.loop_);
}

void AudioSystem::Stop(SoundSource& source) {
  // A source without a voice skips the device and is just reset. The voice number is needed here,
  // so voice_ is cleared afterwards.
  if (source.voice_ >= 0) {
    device_->Stop(source.voice_);
    voices_[source.voice_] = nullptr;
    states_[source.voice_] = {};
  }
  source.voice_ = -1;
  source.state_ = SoundSource::State::STOPPED;
  source.time_ = 0.0;
  sources_.Remove(source);
}

void AudioSystem::SetPaused(SoundSource& source, bool paused) {
  // A paused source keeps its voice and can still be robbed of it; Advance passes over it, so
  // time_ stands still.
  source.state_ = paused ? SoundSource::State::PAUSED : SoundSource::State::PLAYING;
  if (source.voice_ >= 0) device_->SetPaused(source.voice_, paused);
}

VoiceState AudioSystem::StateOf(const SoundSource& source, const Listener* listener) const {
  VoiceState state;
  state.pitch = source.pitch_;
  if (!listener) {
    state.gain = 0.0f;
    return state;
  }
  const Mixer* mixer = source.output_.mixer.TryGet();
  state.gain = source.volume_ * (mixer ? mixer->Gain(source.group_) : 1.0f);
  if (source.spatialBlend_ > 0.0f) {
    const Vec3 heard =
        listener->GetTransform().InverseTransformPoint(source.GetTransform().Position());
    // Blending pulls the position towards the listener: 10 m ahead with a blend of 0.5 is sent as
    // 5 m ahead.
    state.position = heard * source.spatialBlend_;
  }
  return state;
}

void AudioSystem::Advance(float delta) {
  (void)delta;
  // Sounds run in real time: a paused game still plays its menu music.
  const double real = runtime_.GetClock().RealDelta();
  const Listener* listener = CurrentListener();
  const std::size_t count = sources_.Size();
  for (std::size_t i = 0; i < count; ++i) {
    SoundSource* s = sources_.At(i);
    if (!s || s->state_ != SoundSource::State::PLAYING) continue;
    const Sound* sound = s->GetSound();
    const double length = sound ? sound->Length() : 0.0;
    s->time_ += real * s->pitch_;
    if (s->time_ >= length) {
      // A missing or empty sound has length 0 and ends even when looping, which also keeps fmod
      // from dividing by zero.
      if (!s->loop_ || length <= 0.0) {
        Stop(*s);
        continue;
      }
      // Keeps the overshoot so loops stay in time: with a length of 2 s, 2.05 s wraps to 0.05 s.
      s->time_ = std::fmod(s->time_, length);
    }
    states_[s->voice_] = StateOf(*s, listener);
    device_->Update(s->voice_, states_[s->voice_]);
  }
  // Stop removes sources during the walk above, so the list is compacted after it.
  sources_.Compact();
}

}  // namespace engine
