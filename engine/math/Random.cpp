#include "engine/math/Random.h"

#include <algorithm>
#include <random>

#include "engine/core/Services.h"

namespace engine {

namespace {

// The session's generator (see Services), seeded from the system's entropy.
struct RandomState {
  Pcg32 generator{EntropySeed()};

  static std::uint64_t EntropySeed() {
    std::random_device entropy;
    return (static_cast<std::uint64_t>(entropy()) << 32u) | entropy();
  }
};

}  // namespace

Pcg32& Random::Generator() {
  return Services::Of<RandomState>().generator;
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
