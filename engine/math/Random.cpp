#include "engine/math/Random.h"

#include <algorithm>
#include <random>

#include "engine/core/Services.h"

namespace engine {
namespace {

// The looks generator's own stream and seed offset, so its draws are not the shared one's.
constexpr std::uint64_t kLooksStream = 0x9e3779b97f4a7c15ULL;
constexpr std::uint64_t kLooksSalt = 0x6c8e9cf570932bd5ULL;

std::uint64_t EntropySeed() {
  std::random_device entropy;
  return (static_cast<std::uint64_t>(entropy()) << 32u) | entropy();
}

float RangeOf(Pcg32& generator, float min, float max) {
  const double t = generator.NextUnitClosed();
  const auto value = static_cast<float>(min + (static_cast<double>(max) - min) * t);
  // Rounding must not step outside the closed range.
  return std::clamp(value, std::min(min, max), std::max(min, max));
}

}  // namespace

// The session's generators (see Services), seeded from the system's entropy.
struct RandomState {
  Pcg32 generator{EntropySeed()};
  Pcg32 looks{EntropySeed(), kLooksStream};
};

Pcg32& Random::Generator() {
  return Services::Of<RandomState>().generator;
}

Pcg32& Random::Looks() {
  return Services::Of<RandomState>().looks;
}

void Random::Seed(std::uint64_t seed) {
  Generator().Seed(seed);
  Looks().Seed(seed ^ kLooksSalt, kLooksStream);
}

float Random::Range(float min, float max) {
  return RangeOf(Generator(), min, max);
}

float Random::LooksRange(float min, float max) {
  return RangeOf(Looks(), min, max);
}

int Random::Range(int minInclusive, int maxExclusive) {
  return Generator().Next(minInclusive, maxExclusive);
}

float Random::Value() {
  return Generator().NextUnitClosed();
}

}  // namespace engine
