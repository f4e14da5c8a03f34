/*
 * Drives one level as a state machine that is asked before each frame what to do next. Event
 * listeners only set flags; BeforeFrame reads them and moves through the phases from the menu,
 * through play, and back to the menu. PressStep spreads one button press over several calls, and
 * EndPlay freezes the result before the game leaves the level. PlayThroughMenus is the simple loop
 * around it.
 */
#include "app/LevelPlay.h"

#include <fmt/format.h>

#include "app/StopSignals.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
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

// The level must already be warmed up: its index, section count and enemies are read here, and
// deaths are recorded only for enemies listed now.
LevelPlay::LevelPlay(engine::Runtime& runtime, AppController& app, std::int64_t maxFrames,
                     Hands hands)
    : runtime_(runtime),
      app_(app),
      core_(*app.coreGame),
      menus_(runtime),
      maxFrames_(maxFrames),
      hands_(std::move(hands)),
      killed_(std::make_shared<std::unordered_set<int>>()) {
  result_.index = core_.CurrentLevelIdx();
  result_.sections = static_cast<int>(core_.CurrentLevel().size());
  onWon_ = engine::ScopedListener<>(core_.onGameWon, [this] { won_ = ended_ = true; });
  onLost_ = engine::ScopedListener<>(core_.onGameOver, [this] { ended_ = true; });
  onStarted_ = engine::ScopedListener<>(core_.onGameStarted, [this] { started_ = true; });
  onExited_ = engine::ScopedListener<>(app.onGameExited, [this] { exited_ = true; });
  for (const auto& ref : core_.AllEnemies())
    if (AI* enemy = ref.TryGet())
      enemy->OnDie.Add([killed = killed_, id = enemy->InstanceId()] { killed->insert(id); });
}

// Phases that need no frame fall through to the next in the same call. Without a menu, the first
// call goes from Menu to Playing, calls the hands and returns true.
bool LevelPlay::BeforeFrame() {
  for (;;) {
    switch (phase_) {
      case Phase::Menu:
        // A player starts from the main menu's control; without screens, the controller is
        // asked directly.
        if (menus_.Find("StartGame", false)) {
          phase_ = Phase::Starting;
        } else {
          BeginPlay();
        }
        break;
      case Phase::Starting:
        if (PressStep("StartGame", started_)) return true;
        BeginPlay();
        break;
      case Phase::Playing:
        // With a limit of 600 and play starting at frame 1, frames are granted until the clock
        // shows 601, so exactly 600 run.
        if (!ended_ && runtime_.GetClock().Frame() - startFrame_ < maxFrames_ &&
            !StopSignals::Requested()) {
          if (hands_) hands_();
          return true;
        }
        EndPlay();
        break;
      case Phase::Lifting:
        // Reached only when hands_ is set, since EndPlay skips this phase otherwise; calling an
        // empty function would throw.
        hands_();
        phase_ = Phase::Ended;
        return true;
      case Phase::Ended:
        // Cleared so that only an exit raised from here on counts as the answer to the tap in
        // Leaving.
        exited_ = false;
        phase_ = Phase::Leaving;
        break;
      case Phase::Leaving:
        // Back to the menu through the outcome screen's control, as a player would.
        if (result_.ended && PressStep(result_.won ? "Continue" : "Quit", exited_)) return true;
        // Covers an unfinished level, which has no outcome screen to tap, and a tap that brought
        // no exit in time.
        if (!exited_) app_.Quit();
        phase_ = Phase::Done;
        break;
      case Phase::Done:
        return false;
    }
  }
}

// `answered` is a reference to a listener's flag because it changes between calls, while frames
// run. False means the step is over, not that it worked, so callers check the flag themselves.
bool LevelPlay::PressStep(const char* method, const bool& answered) {
  if (sinceTap_ < 0) {
    engine::ui::Button* button = menus_.Find(method);
    if (!button) {
      if (waited_ == MenuPresser::kShowFrames) return false;
      ++waited_;
      return true;
    }
    menus_.Tap(*button);
    sinceTap_ = 0;
  }
  // The tapping call reaches this test too, so after a tap at most kAnswerFrames frames are
  // requested before giving up.
  if (answered || sinceTap_ == MenuPresser::kAnswerFrames) {
    waited_ = 0;
    sinceTap_ = -1;
    return false;
  }
  ++sinceTap_;
  return true;
}

void LevelPlay::BeginPlay() {
  // When the menu tap already started the game, a second start is avoided. The clock is read
  // afterwards, so time spent in the menu is not part of the result.
  if (!started_) app_.Go();
  const engine::Clock& clock = runtime_.GetClock();
  startTime_ = clock.FrameNow();
  startFrame_ = clock.Frame();
  phase_ = Phase::Playing;
}

void LevelPlay::EndPlay() {
  const engine::Clock& clock = runtime_.GetClock();
  // Copied now because leaving warms up the next level, which replaces the figures read here. An
  // event during the lifting frame no longer alters the result.
  result_.won = won_;
  result_.ended = ended_;
  result_.sectionsPassed = core_.CurrentSectionIndex();
  result_.enemiesLeft = static_cast<int>(core_.AllEnemies().size());
  result_.score = core_.scoreController->Score();
  result_.coins = core_.currenciesController.CurrenciesWon();
  result_.kills = static_cast<int>(killed_->size());
  result_.seconds = clock.FrameNow() - startTime_;
  result_.frames = clock.Frame() - startFrame_;
  // The finger, if any, lifts before the outcome screen is tapped.
  phase_ = hands_ ? Phase::Lifting : Phase::Ended;
}

LevelResult PlayThroughMenus(engine::Runtime& runtime, AppController& app, std::int64_t maxFrames,
                             LevelPlay::Hands hands) {
  LevelPlay play(runtime, app, maxFrames, std::move(hands));
  while (play.BeforeFrame()) runtime.Frame();
  return play.Result();
}

}  // namespace app
