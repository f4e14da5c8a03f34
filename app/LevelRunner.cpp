/*
 * Plays one level from the menu to its outcome and back, pressing the buttons a player would and
 * calling the controller directly when a press has no effect. Listeners on the core's events fill
 * in the outcome, and the frame loop ends when one fires, a stop signal comes or the budget is
 * spent. Start must run first, so that a level is warmed up before PlayOne reads its index.
 */
#include "app/LevelRunner.h"

#include <limits>

#include "app/MenuPresser.h"
#include "app/StopSignals.h"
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
  bool started = false;
  engine::ScopedListener<> start(core.onGameStarted, [&started] { started = true; });
  // A player starts from the main menu's control; without screens, the controller directly.
  MenuPresser menus(runtime_);
  // Unsettled here, so a menu still fading in counts as present; PressWhenShown then waits for the
  // fade.
  if (menus.Find("StartGame", false)) menus.PressWhenShown("StartGame");
  // Covers both a missing button and a press that started nothing.
  if (!started) app_.Go();
  const std::int64_t startFrame = runtime_.GetClock().Frame();
  const int budget = frameBudget > 0 ? frameBudget : std::numeric_limits<int>::max();
  runtime_.RunUntil([&outcome] { return outcome.won || outcome.lost || StopSignals::Requested(); },
                    budget);
  outcome.frames = runtime_.GetClock().Frame() - startFrame;
  // Read before leaving, because quitting warms up a level again and these counts would then
  // describe that one.
  outcome.sectionsPassed = core.CurrentSectionIndex();
  outcome.sectionCount = static_cast<int>(core.CurrentLevel().size());
  outcome.enemiesLeft = static_cast<int>(core.AllEnemies().size());
  // Back to the menu through the outcome screen's control, as a player would.
  bool exited = false;
  engine::ScopedListener<> exit(app_.onGameExited, [&exited] { exited = true; });
  if (outcome.won || outcome.lost) menus.PressWhenShown(outcome.won ? "Continue" : "Quit");
  if (!exited) app_.Quit();
  return outcome;
}

}  // namespace app
