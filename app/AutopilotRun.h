#pragma once

#include <cstdint>
#include <string>

#include "app/CommandLine.h"

class CoreController;

namespace engine {
class Runtime;
}

namespace app {

class Autopilot;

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

/// Warms up level `index` on `core`, starts it and runs frames, with `pilot` acting before each
/// one (none: nobody touches the screen), until it is won or lost or `maxFrames` have run.
LevelResult PlayLevel(engine::Runtime& runtime, CoreController& core, Autopilot* pilot,
                      std::int64_t index, std::int64_t maxFrames);

/// `--autopilot`: plays `--levels N` levels in a row (the next after a win, the same after a
/// loss), printing one line per level and a summary. The same seed prints the same lines.
int PlayAutopilot(const LaunchOptions& options);

}  // namespace app
