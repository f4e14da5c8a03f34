#include "app/AutopilotRun.h"

#include <cstdio>
#include <memory>
#include <unordered_set>
#include <vector>

#include <fmt/format.h>

#include "app/Autopilot.h"
#include "app/GameSession.h"
#include "engine/core/Event.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "game/enemies/AI.h"
#include "game/flow/CoreController.h"
#include "game/progress/ScoreController.h"

namespace app {
namespace {

// Ten minutes of play: far more than any level needs.
constexpr std::int64_t kLevelFrames = 36000;

}  // namespace

std::string LevelResult::Line() const {
  return fmt::format("level {}: {} sections, {}, score {}, coins {}, {:.1f} s, {} frames",
                     index + 1, sections,
                     won     ? "won"
                     : ended ? "lost"
                             : "unfinished",
                     score, coins, seconds, frames);
}

LevelResult PlayLevel(engine::Runtime& runtime, CoreController& core, Autopilot* pilot,
                      std::int64_t index, std::int64_t maxFrames) {
  LevelResult result;
  result.index = index;
  bool ended = false;
  engine::ScopedListener<> won(core.onGameWon, [&] {
    result.won = true;
    ended = true;
  });
  engine::ScopedListener<> lost(core.onGameOver, [&] { ended = true; });
  core.Warmup(index);
  result.sections = static_cast<int>(core.CurrentLevel().size());
  // The enemies may outlive this call by a frame (and go with the level before): their
  // listeners share the record instead of pointing into this frame.
  auto killed = std::make_shared<std::unordered_set<int>>();
  for (const auto& ref : core.AllEnemies())
    if (AI* enemy = ref.TryGet())
      enemy->OnDie.Add([killed, id = enemy->InstanceId()] { killed->insert(id); });
  const engine::Clock& clock = runtime.GetClock();
  const double startTime = clock.FrameNow();
  const std::int64_t startFrame = clock.Frame();
  core.Go();
  while (!ended && clock.Frame() - startFrame < maxFrames) {
    if (pilot) pilot->Act();
    runtime.Frame();
  }
  result.ended = ended;
  result.score = core.scoreController->Score();
  result.coins = core.currenciesController.CurrenciesWon();
  result.kills = static_cast<int>(killed->size());
  result.seconds = clock.FrameNow() - startTime;
  result.frames = clock.Frame() - startFrame;
  return result;
}

int PlayAutopilot(const LaunchOptions& options) {
  GameSession session;
  if (!session.Load(options)) {
    std::fputs(session.Error().c_str(), stderr);
    return 2;
  }
  engine::Runtime& runtime = session.GetRuntime();
  CoreController& core = session.Core();
  Autopilot pilot(runtime, core);
  const std::int64_t budget = options.frames > 0 ? options.frames : kLevelFrames;
  std::int64_t index = 0;
  int wins = 0;
  std::int64_t score = 0;
  int coins = 0;
  double seconds = 0.0;
  std::int64_t frames = 0;
  for (int played = 0; played < options.levels; ++played) {
    const LevelResult result = PlayLevel(runtime, core, &pilot, index, budget);
    fmt::print("{}\n", result.Line());
    std::fflush(stdout);
    if (result.won) {
      ++wins;
      ++index;
    }
    score += result.score;
    coins += result.coins;
    seconds += result.seconds;
    frames += result.frames;
  }
  fmt::print("autopilot: {} of {} levels won, score {}, coins {}, {:.1f} s, {} frames\n", wins,
             options.levels, score, coins, seconds, frames);
  engine::Preferences::Shared().Save();
  return 0;
}

}  // namespace app
