#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"

class AppController;

namespace engine {
class Runtime;
}

namespace app {

class Autopilot;

/// Frames the autopilot gives a level unless told otherwise: ten minutes of play, far more
/// than any level needs.
inline constexpr std::int64_t kAutopilotLevelFrames = 36000;

/// How one level went.
struct LevelResult {
  std::int64_t index = 0;  ///< 0-based level index
  int sections = 0;
  bool won = false;
  bool ended = false;  ///< false: the frame budget ran out first
  std::int64_t score = 0;
  int coins = 0;
  int kills = 0;  ///< enemies that died, each counted once
  double seconds = 0.0;
  std::int64_t frames = 0;

  /// "level 1: 4 sections, won, score 8, coins 8, 41.2 s, 2472 frames"
  std::string Line() const;
};

/// Plays the level the app controller has warmed up, as a player does: Go, then frames with
/// `pilot` acting before each one (none: nobody touches the screen) until the level is won or
/// lost or `maxFrames` have run; then Quit, back to the menu with the next level (after a win)
/// or the same one warmed up and the progress saved. The app controller must have started.
LevelResult PlayLevel(engine::Runtime& runtime, AppController& app, Autopilot* pilot,
                      std::int64_t maxFrames);

/// `--autopilot`: plays `--levels N` levels in a row (the next after a win, the same after a
/// loss), printing one line per level and a summary. Without `--data-dir` it plays from fresh
/// progress in a folder of its own, so the player's saved game is never touched and the same
/// seed prints the same lines.
int PlayAutopilot(const LaunchOptions& options);

}  // namespace app
