#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/ServiceValue.h"

namespace Varn::LumoToolkit::Vibration {

/// Haptic feedback by strength: applies the player's switch and a rate limit, then drives the
/// Android vibrator. All state is static, and the session's: the fields below read and write
/// the current engine::Services object's State. The component type exists for scene authoring.
class VibrationManager : public engine::Component {
 public:
  /// Strengths, in the order the rate limit compares them.
  enum class VibrationType : int { SMALL = 0, MEDIUM = 1, BIG = 2 };

  /// The static fields' values in one session, as a fresh process starts them.
  struct State {
    bool enabled = true;
    float minDelay = 0.1f;
    std::int64_t androidSmallLen = 25;
    int androidSmallAmplitude = 64;
    std::int64_t androidMediumLen = 100;
    int androidMediumAmplitude = 128;
    std::int64_t androidBigLen = 300;
    int androidBigAmplitude = -1;
    bool logEnabled = true;
    float lastVibrationFrameTime = -1.0f;
    VibrationType lastVibrationType = VibrationType::SMALL;
  };

 private:
  template <class V, V State::*member>
  using Field = engine::ServiceValue<State, V, member>;

 public:
  /// The player's setting; false silences every request.
  static inline Field<bool, &State::enabled> Enabled;
  /// Seconds of game time during which a request no stronger than the last one is ignored.
  static inline Field<float, &State::minDelay> MinDelay;
  static inline Field<std::int64_t, &State::androidSmallLen> AndroidSmallLen;
  static inline Field<int, &State::androidSmallAmplitude> AndroidSmallAmplitude;
  static inline Field<std::int64_t, &State::androidMediumLen> AndroidMediumLen;
  static inline Field<int, &State::androidMediumAmplitude> AndroidMediumAmplitude;
  static inline Field<std::int64_t, &State::androidBigLen> AndroidBigLen;
  /// -1: the device's default amplitude.
  static inline Field<int, &State::androidBigAmplitude> AndroidBigAmplitude;
  /// Writes the "Vibrate", "Vibration ignored" and "Vibration disabled" lines.
  static inline Field<bool, &State::logEnabled> LogEnabled;

  /// One pulse of `type`, unless switched off or rate-limited.
  static void Vibrate(VibrationType type);

  /// The type's name: "SMALL", "MEDIUM" or "BIG".
  static const char* Name(VibrationType type);

 private:
  static inline Field<float, &State::lastVibrationFrameTime> lastVibrationFrameTime;
  static inline Field<VibrationType, &State::lastVibrationType> lastVibrationType;
};

}  // namespace Varn::LumoToolkit::Vibration
