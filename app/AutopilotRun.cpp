/*
 * Plays a run of levels with the scripted player in one game session, printing a line after each
 * and the totals at the end. The player hooks in as a callback that PlayThroughMenus receives. The
 * session lives in an inner scope so that it is gone before the data folder is deleted or the
 * preferences are saved, and a failed load passes through that same cleanup.
 */
#include "app/AutopilotRun.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "app/StopSignals.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasSystem.h"
#include "game/enemies/AI.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/LevelNumber.h"
#include "game/progress/ScoreController.h"

namespace app {

LevelResult PlayLevel(engine::Runtime& runtime, AppController& app, Autopilot* pilot,
                      std::int64_t maxFrames) {
  LevelPlay::Hands hands;
  // Without a pilot the callback stays empty. It holds the bare pointer, so the pilot must outlive
  // the call.
  if (pilot) hands = [pilot] { pilot->Act(); };
  return PlayThroughMenus(runtime, app, maxFrames, std::move(hands));
}

int PlayAutopilot(const LaunchOptions& options) {
  // Fresh progress of its own unless told where to keep it.
  std::filesystem::path ownData;
  if (options.dataDir.empty()) {
    ownData = std::filesystem::temp_directory_path() /
              fmt::format("puffball-autopilot-{}", static_cast<long>(::getpid()));
    // A process id can come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(ownData);
    engine::App::SetDataFolder(ownData);
  }
  int code = 0;
  {
    GameSession session;
    if (!session.Load(options)) {
      std::fputs(session.Error().c_str(), stderr);
      code = 2;
    } else {
      engine::Runtime& runtime = session.GetRuntime();
      runtime.System<engine::ui::CanvasSystem>().buildMeshes = false;  // nothing draws them
      AppController& app = session.App();
      Autopilot pilot(runtime, session.Core(), AutopilotSkillNamed(options.skill),
                      options.seed.value_or(0));
      runtime.Frame();  // the app controller starts and warms up the saved level
      const std::int64_t budget = options.frames > 0 ? options.frames : kAutopilotLevelFrames;
      int wins = 0;
      std::int64_t score = 0;
      int coins = 0;
      double seconds = 0.0;
      std::int64_t frames = 0;
      // A stop request is looked at between levels here, and the totals of the levels already
      // played are still printed.
      for (int played = 0; played < options.levels && !StopSignals::Requested(); ++played) {
        const LevelResult result = PlayLevel(runtime, app, &pilot, budget);
        fmt::print("{}\n", result.Line());
        // Shows each line as its level ends, even when the output goes to a pipe.
        std::fflush(stdout);
        wins += result.won ? 1 : 0;
        score += result.score;
        coins += result.coins;
        seconds += result.seconds;
        frames += result.frames;
      }
      fmt::print(
          "autopilot: {} of {} levels won at {} skill, score {}, coins {}, {:.1f} s, {} frames\n",
          wins, options.levels, pilot.Skill().name, score, coins, seconds, frames);
    }
  }
  if (!ownData.empty()) {
    // With the error code a failed delete neither throws nor changes the exit code.
    std::error_code ignored;
    std::filesystem::remove_all(ownData, ignored);
    engine::App::SetDataFolder({});
  } else {
    (void)engine::Preferences::Shared().Save();
  }
  return code;
}

}  // namespace app
