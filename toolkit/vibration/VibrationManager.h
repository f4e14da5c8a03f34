#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit::Vibration {

/// Haptic feedback by strength: applies the player's switch and a rate limit, then drives the
/// Android vibrator. All state is static; the component type exists for scene authoring.
class VibrationManager : public engine::Component {
 public:
  /// Strengths, in the order the rate limit compares them.
  enum class VibrationType : int { SMALL = 0, MEDIUM = 1, BIG = 2 };

  /// The player's setting; false silences every request.
  static inline bool Enabled = true;
  /// Seconds of game time during which a request no stronger than the last one is ignored.
  static inline float MinDelay = 0.1f;
  static inline std::int64_t AndroidSmallLen = 25;
  static inline int AndroidSmallAmplitude = 64;
  static inline std::int64_t AndroidMediumLen = 100;
  static inline int AndroidMediumAmplitude = 128;
  static inline std::int64_t AndroidBigLen = 300;
  /// -1: the device's default amplitude.
  static inline int AndroidBigAmplitude = -1;
  /// Writes the "Vibrate", "Vibration ignored" and "Vibration disabled" lines.
  static inline bool LogEnabled = true;

  /// One pulse of `type`, unless switched off or rate-limited.
  static void Vibrate(VibrationType type);

  /// The type's name: "SMALL", "MEDIUM" or "BIG".
  static const char* Name(VibrationType type);

  /// Keeps every static value while it lives and restores them when it goes (RAII, for tests);
  /// starts from the values of a fresh process.
  class Scope {
   public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
  };

 private:
  static inline float lastVibrationFrameTime = -1.0f;
  static inline VibrationType lastVibrationType = VibrationType::SMALL;
};

}  // namespace Varn::LumoToolkit::Vibration
