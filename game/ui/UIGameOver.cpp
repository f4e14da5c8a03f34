/*
 * Fills the game-over screen each time it is shown and passes its quit button on to the
 * AppController. Either counter may be left unset.
 */
#include "game/ui/UIGameOver.h"

#include "engine/assets/TypeRegistry.h"

#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/LevelNumber.h"
#include "game/progress/ScoreController.h"

void UIGameOver::Quit() {
  appController->Quit();
}

void UIGameOver::Show() {
  UIMenu::Show();
  if (scoreCounter) {
    // Resetting first makes the score count up from zero on every showing, not from the previous
    // result.
    scoreCounter->Init(0);
    scoreCounter->SetTargetValue(appController->coreGame->scoreController->Score());
  }
  // The index has not moved: this is the level just lost.
  if (levelCounter) levelCounter->Init(LevelNumber(appController->GetPlayerLevel()));
}

ENGINE_FIELDS(UIGameOver, UIMenu) {
  t.Field("scoreCounter", &UIGameOver::scoreCounter);
  t.Field("levelCounter", &UIGameOver::levelCounter);
  t.Method("Quit", &UIGameOver::Quit);
}
