#pragma once

#include <cstdint>

#include "app/CommandLine.h"

namespace app {

/// Plays the game in a window: warms up a level and starts it, then runs frames on the real
/// clock until the window closes, the game quits, `--frames` are done or, with `--autopilot`,
/// `--levels` levels have been played, writing screenshots as asked. Returns the exit code: 1
/// without a display or OpenGL 3.3, 2 for bad content.
int PlayWindowed(const LaunchOptions& options);

/// Lets the inspector show allocations per frame: `count` returns the process's heap
/// allocations so far (the executable counts them; tests and benchmarks do not need it).
void SetAllocationCounter(std::uint64_t (*count)());

/// Whether a window can be opened here (a display is named or SDL finds one).
bool DisplayAvailable();

}  // namespace app
