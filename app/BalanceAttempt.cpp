#include "app/BalanceAttempt.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "app/Autopilot.h"
#include "app/AutopilotRun.h"
#include "app/GameSession.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/CanvasSystem.h"
#include "game/enemies/AI.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/player/Player.h"
#include "game/progress/SavedDataController.h"
#include "game/progress/SavedDataTUType.h"

namespace app {
namespace {

// A new, empty data folder for one attempt, in memory where the system has a place for it:
// the game saves its progress at every coin, and waiting for a disk to take those saves
// would be most of an attempt's time spent not playing. Each attempt has a folder of a new
// name, since the preferences store follows a change of folder and would keep an earlier
// attempt's values if the same folder came back.
std::filesystem::path NewDataFolder(std::string& error) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  for (const std::filesystem::path& parent : {std::filesystem::path("/dev/shm"), temp}) {
    if (parent.empty()) continue;
    std::string pattern = (parent / "puffball-balance-XXXXXX").string();
    if (::mkdtemp(pattern.data())) {
      error.clear();
      return pattern;
    }
    error = "no data folder for the attempt in " + parent.string() + ": " +
            std::generic_category().message(errno) + "\n";
  }
  return {};
}

// A step of the SplitMix64 sequence: every bit of the result depends on every bit of `x`.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t PlaySeed(const BalanceAttempt& attempt) {
  return Mix(attempt.seed ^ Mix(static_cast<std::uint64_t>(attempt.levelIndex)));
}

bool PlayBalanceAttempt(const BalanceAttempt& attempt, const LaunchOptions& options,
                        BalanceResult& result, std::string& error) {
  const std::filesystem::path data = NewDataFolder(error);
  if (data.empty()) return false;
  engine::App::SetDataFolder(data);
  engine::Random::Seed(PlaySeed(attempt));
  bool loaded = false;
  {
    GameSession session;
    loaded = session.Load(options, {}, true);
    if (!loaded) {
      error = session.Error();
    } else {
      engine::Runtime& runtime = session.GetRuntime();
      runtime.System<engine::ui::CanvasSystem>().buildMeshes = false;  // nothing draws them
      AppController& app = session.App();
      CoreController& core = session.Core();
      // Fresh progress, at the attempt's level: the first frame warms that level up.
      app.savedDataController->SavedData().inventory.SetCount(SavedDataTUType::LEVEL_IDX,
                                                              attempt.levelIndex);
      Autopilot pilot(runtime, core, AutopilotSkillNamed(attempt.skill), PlaySeed(attempt));
      runtime.Frame();
      // Which kind of enemy reached the rig, as the rig tells it; the listener goes with it.
      auto killer = std::make_shared<std::string>();
      if (Player* rig = core.CurrentPlayer())
        rig->onKilled.Add([killer](AI* enemy) { *killer = enemy ? enemy->Owner().name : "?"; });
      const std::int64_t budget = options.frames > 0 ? options.frames : kAutopilotLevelFrames;
      const LevelResult level = PlayLevel(runtime, app, &pilot, budget);
      result = BalanceResult{};
      result.end = level.won     ? BalanceResult::End::Won
                   : level.ended ? BalanceResult::End::Killed
                                 : BalanceResult::End::FrameLimit;
      if (result.end == BalanceResult::End::Killed) result.killer = killer->empty() ? "?" : *killer;
      result.seconds = level.seconds;
      result.frames = level.frames;
      result.kills = level.kills;
    }
  }
  // The preferences store goes with its folder; nothing of this attempt is left for the next,
  // which starts from the worker's own data folder again.
  (void)engine::Preferences::Shared().Save();
  engine::App::SetDataFolder(options.dataDir);
  std::error_code ignored;
  std::filesystem::remove_all(data, ignored);
  return loaded;
}

}  // namespace app
