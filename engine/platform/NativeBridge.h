#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

/// A class or an object on the native side; id 0 is none. Handles belong to the session's
/// bridge (see Services) and stay valid until released. A released id is reused by a later handle
/// with a new generation, so a stale handle is refused by name and never reaches the object that
/// has its id now.
struct NativeHandle {
  std::int32_t id = 0;
  /// Which use of the id this handle is; 1 or more for a handle the bridge made.
  std::uint32_t generation = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const NativeHandle&) const = default;
};

/// One argument or result crossing the bridge: nothing, a bool, an int, a long, a string, a long
/// array, an int array or a handle.
using NativeValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, std::string,
                 std::vector<std::int64_t>, std::vector<std::int32_t>, NativeHandle>;

/// A call the native side refused: an unknown class, field or method, wrong arguments or a
/// released (stale) handle. The message names what was asked for.
class NativeBridgeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// The native bridge: classes by name, their static fields, and static and instance method
/// calls with arguments. On desktop it is a simulated Android device (SDK level, the activity and
/// its vibrator, vibration effects, the rotation setting) that records every call in a short
/// history and logs it at debug level; a vibration drives a connected gamepad's rumble. The
/// device, its handles and its history belong to the current Services object. Main thread only.
class NativeBridge {
 public:
  /// The engine's Android player class, whose static "currentActivity" is the activity.
  static constexpr std::string_view kPlayerClass = "org.puffball.engine.GamePlayer";
  /// Most calls kept in the history.
  static constexpr int kHistorySize = 64;

  /// The simulated device.
  struct Device {
    /// `Build$VERSION.SDK_INT` (`--android-sdk N`), default 30.
    int sdkInt = 30;
    bool hasVibrator = true;
    /// Answer of "hasAmplitudeControl" (a method from SDK 26 on).
    bool hasAmplitudeControl = true;
    /// `VibrationEffect.DEFAULT_AMPLITUDE`.
    int defaultAmplitude = -1;
    /// The system's automatic rotation setting ("accelerometer_rotation").
    bool autoRotation = true;
  };

  /// What the simulated vibrator last did.
  struct Vibration {
    /// Milliseconds of the one-shot, or the pattern's total; 0 before any vibration.
    std::int64_t milliseconds = 0;
    /// 1–255, or -1 for the device's default strength.
    int amplitude = -1;
    /// Number of vibrations started in this session.
    int count = 0;
    /// A cancel came after it.
    bool cancelled = false;
  };

  /// One call, as the history keeps it: "static android.os.Build$VERSION.SDK_INT -> 30".
  struct CallRecord {
    std::array<char, 120> text{};
    std::string_view Text() const;
  };

  /// Receives every vibration started: milliseconds and amplitude (1–255, -1 for default).
  using RumbleHandler = std::function<void(std::int64_t milliseconds, int amplitude)>;

  /// Settings of the simulated device; changes apply to the next call.
  static Device& Settings();

  /// The class called `name`; throws NativeBridgeError naming it when the device has none
  /// ("android.os.VibrationEffect" exists from SDK 26 on).
  static NativeHandle FindClass(std::string_view name);
  /// Releases a class or object handle; none is ignored. A handle already released (stale) or
  /// never made is logged as an error naming it and frees nothing.
  static void Release(NativeHandle handle);
  /// Reads static field `field` of class `cls`.
  static NativeValue GetStatic(NativeHandle cls, std::string_view field);
  /// Calls static method `method` of class `cls`.
  static NativeValue CallStatic(NativeHandle cls, std::string_view method,
                                std::initializer_list<NativeValue> args);
  /// Calls method `method` on object `object`.
  static NativeValue Call(NativeHandle object, std::string_view method,
                          std::initializer_list<NativeValue> args);

  /// The session's calls, oldest first, at most kHistorySize.
  static std::vector<std::string> History();
  /// Total calls made in this session (the history keeps the last ones).
  static int CallCount();
  /// Handles currently held (classes and objects not released).
  static int LiveHandles();
  /// What the vibrator last did.
  static const Vibration& LastVibration();

  /// Replaces the rumble handler (default: none; a windowed run installs the device layer's
  /// GamepadRumble). An empty handler turns rumble off.
  static void SetRumbleHandler(RumbleHandler handler);

  NativeBridge() = delete;
};

}  // namespace engine
