#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Pcg32.h"
#include "toolkit/utils/RandomPoolElement.h"

namespace Varn::LumoToolkit {

/// The weighted draw from a pool of RandomPoolElement records (or records derived from them).
class RandomPoolUtils {
 public:
  RandomPoolUtils() = delete;

  /// The element of one weighted entry, or ET's default when no entry has a positive weight.
  /// Draws r uniformly from 0 to the weight total, both included, and returns the first entry
  /// of positive weight at which the running sum reaches r: the first such entry thus answers
  /// one value more than its weight. Always takes one draw.
  template <class RET, class ET = typename RET::ElementType>
  requires std::derived_from<RET, RandomPoolElement<ET>>
  static ET DrawElementFromPool(engine::Pcg32& random, const std::vector<RET>& pool) {
    // Clamped so that total + 1 fits the generator's range; a non-positive total still takes
    // its one draw (from the single value 0).
    const std::int64_t total =
        std::clamp<std::int64_t>(getPoolMaxValue(pool), 0, std::numeric_limits<int>::max() - 1);
    const std::int64_t r = random.Next(0, static_cast<int>(total + 1));
    std::int64_t sum = 0;
    for (const RET& entry : pool) {
      if (entry.weight <= 0) continue;
      sum += entry.weight;
      if (sum >= r) return entry.element;
    }
    return ET{};
  }

 private:
  // Every weight counts here, zero and negative ones too.
  template <class RET>
  static std::int64_t getPoolMaxValue(const std::vector<RET>& pool) {
    std::int64_t total = 0;
    for (const RET& entry : pool) total += entry.weight;
    return total;
  }
};

}  // namespace Varn::LumoToolkit
