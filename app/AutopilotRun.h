#pragma once

#include <cstdint>

#include "app/CommandLine.h"
#include "app/LevelPlay.h"

class AppController;

namespace engine {
class Runtime;
}

namespace app {

class Autopilot;

/// Frames the autopilot gives a level unless told otherwise: ten minutes of play, far more
/// than any level needs.
inline constexpr std::int64_t kAutopilotLevelFrames = 36000;

/// Plays the level the app controller has warmed up through the screens (PlayThroughMenus),
/// with `pilot` acting before each frame of play (none: nobody touches the screen).
LevelResult PlayLevel(engine::Runtime& runtime, AppController& app, Autopilot* pilot,
                      std::int64_t maxFrames);

/// `--autopilot`: plays `--levels N` levels in a row (the next after a win, the same after a
/// loss), printing one line per level and a summary. Without `--data-dir` it plays from fresh
/// progress in a folder of its own, so the player's saved game is never touched and the same
/// seed prints the same lines.
int PlayAutopilot(const LaunchOptions& options);

}  // namespace app
