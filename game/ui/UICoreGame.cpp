/*
 * Runs the in-game screen. OnSetup hooks the score event and the section row; each Show then
 * restarts the score at zero and rebuilds the row, so appController and its coreGame must be set
 * before either runs. The back key and the pause button both go through OpenPause, which decides
 * from the game state.
 */
#include "game/ui/UICoreGame.h"

#include "engine/assets/TypeRegistry.h"

#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/LevelNumber.h"

void UICoreGame::OnSetup() {
  // The captured Ref is tested on each event, so a score arriving after this screen is gone does
  // nothing.
  appController->coreGame->scoreController->onScore.Add(
      [self = engine::Ref<UICoreGame>(this)](int s, engine::Transform* obj,
                                             ScoreController::ScoreType type) {
        if (self) self->OnScore(s, obj, type);
      });
  sectionsProgression->Setup(appController.Get());
}

void UICoreGame::Show() {
  UIMenu::Show();
  // The counter counts from what it showed last: after a win it counts up by one.
  level->SetTargetValue(LevelNumber(appController->GetPlayerLevel()));
  score->Init(0);
  sectionsProgression->InitSections();
}

bool UICoreGame::OpenPause() {
  UIPause* pause = pauseMenu.TryGet();
  const GameStateType* state = appController->coreGame->GameStateMachine.CurrentState();
  CoreController& core = *appController->coreGame;
  const bool playing = state == &core.GS_STARTED || state == &core.GS_SECTION_ENDING ||
                       state == &core.GS_SECTION_TRANSTION;
  // False here lets OnBack fall through to the base menu's handling.
  if (!pause || !playing || !Owner().ActiveSelf()) return false;
  // A pause already running is not shown again, yet the result stays true, so the back key still
  // counts as taken.
  if (!pause->Pausing()) pause->Show();
  return true;
}

bool UICoreGame::OnBack() {
  return OpenPause() || UIMenu::OnBack();
}

void UICoreGame::Pause() {
  OpenPause();
}

void UICoreGame::OnScore(int s, engine::Transform* obj, ScoreController::ScoreType type) {
  (void)s;
  (void)obj;
  (void)type;
  // Takes the controller's total instead of adding `s`, so the display cannot drift from the real
  // score.
  score->SetTargetValue(appController->coreGame->scoreController->Score());
}

ENGINE_FIELDS(UICoreGame, UIMenu) {
  t.Field("level", &UICoreGame::level);
  t.Field("score", &UICoreGame::score);
  t.Field("sectionsProgression", &UICoreGame::sectionsProgression);
  t.Field("pauseMenu", &UICoreGame::pauseMenu);
  t.Method("Pause", &UICoreGame::Pause);
}
