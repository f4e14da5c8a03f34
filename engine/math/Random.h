#pragma once

#include <cstdint>

#include "engine/math/Pcg32.h"

namespace engine {

/// The engine's shared random generator: one Pcg32 for the process, seeded from the system's
/// entropy until Seed() is called (a reproducible run seeds it). Main thread only.
class Random {
 public:
  /// Restarts the sequence: the same seed gives the same draws.
  static void Seed(std::uint64_t seed);
  /// Uniform float in the closed range between `min` and `max` (either order).
  static float Range(float min, float max);
  /// Uniform int with minInclusive <= result < maxExclusive; `minInclusive` when the range is
  /// empty.
  static int Range(int minInclusive, int maxExclusive);
  /// Uniform float in the closed range [0, 1].
  static float Value();
  /// The shared generator itself (owned by the engine; copy it to save its state).
  static Pcg32& Generator();

  Random() = delete;
};

}  // namespace engine
