#include "app/LevelRunner.h"

#include <limits>

#include "engine/core/Runtime.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"

namespace app {

LevelRunner::LevelRunner(engine::Runtime& runtime, AppController& app)
    : runtime_(runtime), app_(app) {}

void LevelRunner::Start() {
  runtime_.Frame();
}

LevelOutcome LevelRunner::PlayOne(int frameBudget) {
  CoreController& core = *app_.coreGame;
  LevelOutcome outcome;
  outcome.levelIndex = core.CurrentLevelIdx();
  engine::ScopedListener<> won(core.onGameWon, [&outcome] { outcome.won = true; });
  engine::ScopedListener<> lost(core.onGameOver, [&outcome] { outcome.lost = true; });
  const std::int64_t startFrame = runtime_.GetClock().Frame();
  app_.Go();
  const int budget = frameBudget > 0 ? frameBudget : std::numeric_limits<int>::max();
  runtime_.RunUntil([&outcome] { return outcome.won || outcome.lost; }, budget);
  outcome.frames = runtime_.GetClock().Frame() - startFrame;
  outcome.sectionsPassed = core.CurrentSectionIndex();
  outcome.sectionCount = static_cast<int>(core.CurrentLevel().size());
  outcome.enemiesLeft = static_cast<int>(core.AllEnemies().size());
  app_.Quit();
  return outcome;
}

}  // namespace app
