#pragma once

#include <cstdint>

#include "engine/math/Pcg32.h"

namespace engine {

/// The engine's shared random generator: one Pcg32 per session (kept in the current Services
/// object), seeded from the system's entropy until Seed() is called (a reproducible run seeds
/// it). Main thread only.
///
/// Draws that only change how things look (particles, flying coins) take theirs from a second
/// generator, Looks(), so that adding, removing or retuning an effect never shifts the draws
/// that decide play, such as where a ragdoll drifts.
class Random {
 public:
  /// Restarts both sequences: the same seed gives the same draws.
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
  /// The generator for looks only: seeded with the shared one, on a stream of its own.
  static Pcg32& Looks();
  /// Range(min, max) drawn from Looks().
  static float LooksRange(float min, float max);

  Random() = delete;
};

}  // namespace engine
