#include "app/AutopilotRun.h"

#include "app/MenuPresser.h"
#include "app/StopSignals.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/platform/App.h"
#include "engine/platform/Preferences.h"
#include "game/enemies/AI.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/LevelNumber.h"
#include "game/progress/ScoreController.h"

namespace app {

std::string LevelResult::Line() const {
  return fmt::format("level {}: {} sections, {}, score {}, coins {}, {:.1f} s, {} frames",
                     LevelNumber(index), sections,
                     won     ? "won"
                     : ended ? "lost"
                             : "unfinished",
                     score, coins, seconds, frames);
}

LevelResult PlayLevel(engine::Runtime& runtime, AppController& app, Autopilot* pilot,
                      std::int64_t maxFrames) {
  CoreController& core = *app.coreGame;
  LevelResult result;
  result.index = core.CurrentLevelIdx();
  result.sections = static_cast<int>(core.CurrentLevel().size());
  bool ended = false;
  engine::ScopedListener<> won(core.onGameWon, [&] {
    result.won = true;
    ended = true;
  });
  engine::ScopedListener<> lost(core.onGameOver, [&] { ended = true; });
  // The enemies may outlive this call by a frame (they go with the level at the next warm-up):
  // their listeners share the record instead of pointing into this call.
  auto killed = std::make_shared<std::unordered_set<int>>();
  for (const auto& ref : core.AllEnemies())
    if (AI* enemy = ref.TryGet())
      enemy->OnDie.Add([killed, id = enemy->InstanceId()] { killed->insert(id); });
  // Play starts from the main menu's control, pressed as a player would; without screens, the
  // controller is asked directly.
  bool started = false;
  engine::ScopedListener<> start(core.onGameStarted, [&started] { started = true; });
  MenuPresser menus(runtime);
  if (menus.Find("StartGame", false)) menus.PressWhenShown("StartGame");
  if (!started) app.Go();
  const engine::Clock& clock = runtime.GetClock();
  const double startTime = clock.FrameNow();
  const std::int64_t startFrame = clock.Frame();
  while (!ended && clock.Frame() - startFrame < maxFrames && !StopSignals::Requested()) {
    if (pilot) pilot->Act();
    runtime.Frame();
  }
  result.ended = ended;
  result.score = core.scoreController->Score();
  result.coins = core.currenciesController.CurrenciesWon();
  result.kills = static_cast<int>(killed->size());
  result.seconds = clock.FrameNow() - startTime;
  result.frames = clock.Frame() - startFrame;
  // Back to the menu through the outcome screen's control, the finger lifted first.
  if (pilot) {
    pilot->Act();
    runtime.Frame();
  }
  bool exited = false;
  engine::ScopedListener<> exit(app.onGameExited, [&exited] { exited = true; });
  if (ended) menus.PressWhenShown(result.won ? "Continue" : "Quit");
  if (!exited) app.Quit();
  return result;
}

int PlayAutopilot(const LaunchOptions& options) {
  // Fresh progress of its own unless told where to keep it.
  std::filesystem::path ownData;
  if (options.dataDir.empty()) {
    ownData = std::filesystem::temp_directory_path() /
              fmt::format("puffball-autopilot-{}", static_cast<long>(::getpid()));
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
      for (int played = 0; played < options.levels && !StopSignals::Requested(); ++played) {
        const LevelResult result = PlayLevel(runtime, app, &pilot, budget);
        fmt::print("{}\n", result.Line());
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
    std::error_code ignored;
    std::filesystem::remove_all(ownData, ignored);
    engine::App::SetDataFolder({});
  } else {
    (void)engine::Preferences::Shared().Save();
  }
  return code;
}

}  // namespace app
