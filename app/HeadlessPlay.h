#pragma once

#include "app/CommandLine.h"

class CoreController;

namespace app {

/// The core controller's game state in words ("warm-up", "started", …).
const char* GameStateName(CoreController& core);

/// Plays the game without a window: warms up a level, starts it, runs frames until the level is
/// won or lost, the frame budget is spent or a stop signal came (StopSignals), and prints what
/// happened. Returns the exit code.
int PlayHeadless(const LaunchOptions& options);

}  // namespace app
