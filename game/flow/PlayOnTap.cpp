/*
 * Starts play on a touch that begins in the menu state and, after a won or lost level, waits and
 * then quits to the menu.
 */
#include "game/flow/PlayOnTap.h"

#include "engine/input/Input.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"

void PlayOnTap::OnCreate() {
  // Waits for the saved win rather than the core game's own event, so the menu warms up the
  // following level.
  app->onLevelCleared.Add([self = engine::Ref<PlayOnTap>(this)] {
    if (self && self->ActiveAndEnabled()) self->StartRoutine(self->BackToMenu());
  });
  app->coreGame->onGameOver.Add([self = engine::Ref<PlayOnTap>(this)] {
    if (self && self->ActiveAndEnabled()) self->StartRoutine(self->BackToMenu());
  });
}

void PlayOnTap::OnFrame() {
  if (!InMenu()) return;
  for (const engine::Touch& touch : GetRuntime().System<engine::Input>().Touches()) {
    if (touch.phase == engine::TouchPhase::BEGAN) {
      // Go leaves the menu state, so a second touch begun in the same frame must not call it
      // again.
      app->Go();
      return;
    }
  }
}

bool PlayOnTap::InMenu() const {
  const CoreController& core = *app->coreGame;
  return core.GameStateMachine.CurrentState() == &core.GS_WARMUP;
}

bool PlayOnTap::ShowingOutcome() const {
  const CoreController& core = *app->coreGame;
  const GameStateType* state = core.GameStateMachine.CurrentState();
  return state == &core.GS_WON || state == &core.GS_GAME_OVER;
}

engine::Routine PlayOnTap::BackToMenu() {
  co_await engine::Wait(backToMenuDelay);
  if (ShowingOutcome()) app->Quit();
}

ENGINE_FIELDS(PlayOnTap, engine::Component) {
  t.Field("app", &PlayOnTap::app);
  t.Field("backToMenuDelay", &PlayOnTap::backToMenuDelay);
}
