/*
 * Keeps a source's settings in range and hands playback to the AudioSystem of the scene's runtime.
 * This code only reads the play state and leaves changing it to that system; without a runtime the
 * calls do nothing. Loaded fields bypass the setters, so OnAfterLoad runs the numbers through them
 * again, and OnCreate resolves the output group before the first Play.
 */
#include "engine/audio/SoundSource.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ContentChecks.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {

// The finite test comes first because std::clamp would let a NaN through: a pitch of 9 becomes 4,
// a NaN pitch becomes 1.
float Clamped(float value, float lo, float hi, float fallback) {
  return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

}  // namespace

AudioSystem* SoundSource::System() const {
  Runtime* runtime = Owner().GetScene().GetRuntime();
  return runtime ? &runtime->System<AudioSystem>() : nullptr;
}

void SoundSource::SetSound(Ref<Sound> sound) {
  // Stopping comes before the swap, so the system still finds the old sound on this source.
  Stop();
  sound_ = std::move(sound);
}

void SoundSource::SetVolume(float volume) {
  volume_ = Clamped(volume, 0.0f, 1.0f, 1.0f);
}

void SoundSource::SetPitch(float pitch) {
  pitch_ = Clamped(pitch, 0.01f, 4.0f, 1.0f);
}

void SoundSource::SetSpatialBlend(float blend) {
  spatialBlend_ = Clamped(blend, 0.0f, 1.0f, 0.0f);
}

void SoundSource::SetOutput(MixerOutput output) {
  output_ = std::move(output);
  group_ = -1;
  const Mixer* mixer = output_.mixer.TryGet();
  if (!mixer) return;
  // An empty name means group 0, the master. An unknown name gives -1, which is warned about and
  // then raised to 0, so group_ stays -1 only without a mixer.
  group_ = output_.group.empty() ? 0 : mixer->GroupIndex(output_.group);
  if (group_ < 0)
    Log::Warning("SoundSource on '" + DisplayName() + "': mixer '" + mixer->name +
                     "' has no group '" + output_.group + "'; playing into its master",
                 this);
  group_ = std::max(group_, 0);
}

void SoundSource::Play() {
  if (!GetSound()) {
    Log::Warning("SoundSource on '" + DisplayName() + "': no sound to play", this);
    return;
  }
  if (!ActiveAndEnabled()) return;
  if (AudioSystem* system = System()) system->Play(*this);
}

void SoundSource::Stop() {
  if (state_ == State::STOPPED) return;
  if (AudioSystem* system = System()) system->Stop(*this);
}

void SoundSource::Pause() {
  if (state_ != State::PLAYING) return;
  if (AudioSystem* system = System()) system->SetPaused(*this, true);
}

void SoundSource::UnPause() {
  if (state_ != State::PAUSED) return;
  if (AudioSystem* system = System()) system->SetPaused(*this, false);
}

void SoundSource::OnCreate() {
  // The argument is a copy of output_, so moving it back into the field loses nothing.
  SetOutput(output_);
  if (playOnCreate_) Play();
}

void SoundSource::OnDisabled() {
  Stop();
}

void SoundSource::OnDestroyed() {
  Stop();
}

void SoundSource::OnAfterLoad() {
  SetVolume(volume_);
  SetPitch(pitch_);
  SetSpatialBlend(spatialBlend_);
}

namespace {
const bool kSourceChecked =
    ContentChecks::Add<SoundSource>([](const SoundSource& source, CheckReport& report) {
      // Reports during content checks the unknown group that SetOutput would only warn about at
      // run time.
      const Mixer* mixer = source.Output().mixer.TryGet();
      if (mixer && !source.Output().group.empty() && mixer->GroupIndex(source.Output().group) < 0)
        report.Add("/output/group",
                   "mixer '" + mixer->name + "' has no group '" + source.Output().group + "'");
    });
}  // namespace

}  // namespace engine

ENGINE_FIELDS(engine::SoundSource, engine::Component) {
  using engine::SoundSource;
  t.Field("sound", &SoundSource::sound_);
  t.Field("volume", &SoundSource::volume_);
  t.Field("pitch", &SoundSource::pitch_);
  t.Field("loop", &SoundSource::loop_);
  t.Field("playOnCreate", &SoundSource::playOnCreate_);
  t.Field("spatial", &SoundSource::spatialBlend_);
  t.Field("output", &SoundSource::output_);
}
