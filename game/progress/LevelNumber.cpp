/*
 * Turns a level index into a display number by raising negative inputs to 0 and testing for
 * overflow before it adds.
 */
#include "game/progress/LevelNumber.h"

#include <limits>

std::int64_t LevelNumber(std::int64_t levelIdx, std::int64_t ahead) {
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max();
  const std::int64_t index = levelIdx < 0 ? 0 : levelIdx;
  const std::int64_t step = ahead < 0 ? 0 : ahead;
  // index + 1 + step, stopping at the largest count.
  if (index > kLargest - 1 || step > kLargest - 1 - index) return kLargest;
  // Index 4 with 1 ahead gives 6.
  return index + 1 + step;
}
