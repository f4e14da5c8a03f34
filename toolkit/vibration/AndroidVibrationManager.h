#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/ServiceValue.h"
#include "engine/platform/NativeBridge.h"

/// A thin static wrapper over the Android vibrator service, reached through the native bridge.
/// The first use of any operation resolves the activity and its "vibrator" service; the SDK
/// level, the default amplitude and the capabilities are asked once and kept, for the session
/// (in the current engine::Services object, like the bridge's handles). Bridge failures reach
/// the caller.
class AndroidVibrationManager : public engine::Component {
 public:
  /// The resolved bridge objects and the cached answers of one session.
  struct State {
    engine::NativeHandle lumoPlayer;
    engine::NativeHandle currentActivity;
    engine::NativeHandle vibrator;
    engine::NativeHandle vibrationEffectClass;
    bool setUp = false;
    std::optional<int> defaultAmplitude;
    std::optional<bool> hasVibrator;
    std::optional<bool> hasAmplitudeControl;
    std::optional<int> sdkInt;
  };

 private:
  template <class V, V State::*member>
  using Field = engine::ServiceValue<State, V, member>;

 public:
  /// The engine's Android player class.
  static inline Field<engine::NativeHandle, &State::lumoPlayer> lumoPlayer;
  /// The running activity.
  static inline Field<engine::NativeHandle, &State::currentActivity> currentActivity;
  /// The activity's "vibrator" service.
  static inline Field<engine::NativeHandle, &State::vibrator> vibrator;
  /// "android.os.VibrationEffect", made on first use.
  static inline Field<engine::NativeHandle, &State::vibrationEffectClass> vibrationEffectClass;

  /// One pulse of `milliseconds` at the device's default amplitude.
  static void CreateOneShot(std::int64_t milliseconds);
  /// One pulse of `milliseconds` at `amplitude` (1–255, -1 default; dropped below SDK 26).
  static void CreateOneShot(std::int64_t milliseconds, int amplitude);
  /// A pattern of millisecond durations; `repeat` is the index to loop from, -1 for none.
  static void CreateWaveform(const std::vector<std::int64_t>& timings, int repeat);
  /// The same with one amplitude per timing (dropped below SDK 26).
  static void CreateWaveform(const std::vector<std::int64_t>& timings,
                             const std::vector<std::int32_t>& amplitudes, int repeat);
  /// Whether the device has a vibrator (asked once).
  static bool HasVibrator();
  /// Whether the vibrator can vary its amplitude (false below SDK 26 without asking; asked once).
  static bool HasAmplituideControl();
  /// Stops any vibration.
  static void Cancel();
  /// Always true.
  static bool IsSupport() { return true; }

 private:
  static void SetUp();
  static int getSDKInt();
  static engine::NativeHandle GetVibrationEffectClass();
  static int GetDefaultAmplitude();
  static void CreateVibrationEffect(std::string_view function,
                                    std::initializer_list<engine::NativeValue> args);
  static void OldVibrate(std::int64_t milliseconds);
  static void OldVibrate(const std::vector<std::int64_t>& pattern, int repeat);
};
