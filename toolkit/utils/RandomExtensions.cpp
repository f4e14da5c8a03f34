#include "toolkit/utils/RandomExtensions.h"

#include <algorithm>
#include <cstdint>

namespace Varn::LumoToolkit {

bool RandomExtensions::Bool(engine::Pcg32& random) {
  return random.NextDouble() >= 0.5;
}

int RandomExtensions::MinMax(engine::Pcg32& random, int n1, int n2) {
  if (n1 == n2) return n1;
  const int lo = std::min(n1, n2);
  const int hi = std::max(n1, n2);
  const std::int64_t x = random.Next();
  // 64-bit so that a range wider than an int cannot overflow; narrower ranges come out as the
  // plain 32-bit formula would give them.
  const std::int64_t span = static_cast<std::int64_t>(hi) - lo + 1;
  return static_cast<int>(lo + x % span);
}

float RandomExtensions::MinMax(engine::Pcg32& random, float min, float max) {
  const double from = min;
  return static_cast<float>(from + (static_cast<double>(max) - from) * random.NextDouble());
}

}  // namespace Varn::LumoToolkit
