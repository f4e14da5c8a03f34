#include "engine/math/Random.h"

#include <algorithm>
#include <random>

namespace engine {

Pcg32& Random::Generator() {
  static Pcg32 generator = [] {
    std::random_device entropy;
    const std::uint64_t seed = (static_cast<std::uint64_t>(entropy()) << 32u) | entropy();
    return Pcg32(seed);
  }();
  return generator;
}

void Random::Seed(std::uint64_t seed) {
  Generator().Seed(seed);
}

float Random::Range(float min, float max) {
  const double t = Generator().NextUnitClosed();
  const auto value = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  // Rounding must not step outside the closed range.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

int Random::Range(int minInclusive, int maxExclusive) {
  return Generator().Next(minInclusive, maxExclusive);
}

float Random::Value() {
  return Generator().NextUnitClosed();
}

}  // namespace engine
