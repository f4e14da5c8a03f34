/*
 * Sets the pitch of one playing sound and removes its object when it is done. Scale steps are
 * summed into semitones, which become a pitch factor for the source.
 */
#include "toolkit/audio/SFXInstance.h"

#include "engine/assets/TypeRegistry.h"

#include <cmath>

#include "engine/audio/SoundSource.h"
#include "engine/core/SceneObject.h"
#include "toolkit/utils/ComponentsUtils.h"

namespace Varn::LumoToolkit {

float SFXInstance::PitchOf(int semitoneCount) {
  // 0 semitones give 1, 12 give about 2.01 and -12 about 0.497.
  return std::pow(1.06f, static_cast<float>(semitoneCount));
}

int SFXInstance::ScaleSemitones(std::span<const int> scale, int count) {
  int semitones = 0;
  // With majorScale and a count of 9, the seven steps add up to 12 and the cycle adds 2 + 2,
  // giving 16. `scale` must not be empty when `count` is positive, since the index is taken modulo
  // its size.
  for (int i = 0; i < count; ++i) semitones += scale[static_cast<std::size_t>(i) % scale.size()];
  return semitones;
}

void SFXInstance::RisingPitchShiftingSemiTone(int semitoneCount) {
  audioSource->SetPitch(PitchOf(semitoneCount));
}

void SFXInstance::RisingPitchShiftingScale(std::span<const int> scale, int count) {
  RisingPitchShiftingSemiTone(ScaleSemitones(scale, count));
}

void SFXInstance::OnCreate() {
  ComponentsUtils::GetRequiredComponent(*this, audioSource);
}

void SFXInstance::OnFrame() {
  // A missing source counts as ended, so an object with nothing to play does not linger.
  if (autoDestroyOnEnd && (!audioSource || !audioSource->IsPlaying())) engine::Destroy(&Owner());
}

void SFXInstance::OnDisabled() {
  if (autoDestroyOnEnd) engine::Destroy(&Owner());
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::SFXInstance, engine::Component) {
  using Varn::LumoToolkit::SFXInstance;
  t.Field("autoDestroyOnEnd", &SFXInstance::autoDestroyOnEnd);
  t.Field("audioSource", &SFXInstance::audioSource);
}
