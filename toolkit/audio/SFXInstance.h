#pragma once

#include <array>
#include <span>

#include "engine/assets/EngineType.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Varn::LumoToolkit {

/// The short-lived object of one played sound effect: it destroys its scene object when the
/// clip has ended or when it is disabled, and can raise its pitch by semitones or scale steps.
class SFXInstance : public engine::Component {
  ENGINE_TYPE(SFXInstance)

 public:
  /// Steps, in semitones, for RisingPitchShiftingScale.
  static constexpr std::array<int, 7> majorScale{2, 2, 1, 2, 2, 2, 1};
  static constexpr std::array<int, 14> majorScaleMirrored{2,  2,  1,  2,  2,  2,  1,
                                                          -1, -2, -2, -2, -1, -2, -2};
  static constexpr std::array<int, 7> majorScaleLoop{2, 2, 1, 2, 2, 2, -13};
  static constexpr std::array<int, 10> test{2, 2, 1, -5, 0, 2, 2, 1, 2, -7};

  /// Destroy the object when the clip ends or the object is disabled.
  bool autoDestroyOnEnd = true;
  /// The source it drives; the one on its own object when not set.
  engine::Ref<engine::SoundSource> audioSource;

  /// Pitch = 1.06 to the power `semitoneCount` (single precision).
  void RisingPitchShiftingSemiTone(int semitoneCount);
  /// The pitch after `count` steps of `scale`, cycling through it; 0 steps for count <= 0.
  void RisingPitchShiftingScale(std::span<const int> scale, int count);

  /// The sum of the first `count` steps of `scale`, cycling; 0 for count <= 0.
  static int ScaleSemitones(std::span<const int> scale, int count);
  /// 1.06 to the power `semitoneCount`.
  static float PitchOf(int semitoneCount);

  void OnCreate() override;
  void OnFrame() override;
  void OnDisabled() override;
};

}  // namespace Varn::LumoToolkit
