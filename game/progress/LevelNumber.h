#pragma once

#include <cstdint>

/// The 1-based level number shown for a 0-based level index, `ahead` levels further on (the
/// next level's marker: 1). Computed without overflow: a negative index (a hand-edited or
/// wrapped count, which plays the first level) shows as level 1, and numbers past the largest
/// 64-bit count stop there.
std::int64_t LevelNumber(std::int64_t levelIdx, std::int64_t ahead = 0);
