/*
 * Fills the victory screen whenever it is shown: the score counter starts at 0 with the score as
 * its target, and the level number comes from the core game. Continue goes through Quit, which
 * leaves the level and then hides the screen.
 */
#include "game/ui/UIVictory.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "game/progress/LevelNumber.h"
#include "game/progress/ScoreController.h"

void UIVictory::Continue() {
  Quit();
}

void UIVictory::Quit() {
  appController->Quit();
  Hide();
}

void UIVictory::Show() {
  UIMenu::Show();
  const std::int64_t score = appController->coreGame->scoreController->Score();
  if (scoreCounter) {
    scoreCounter->Init(0);
    scoreCounter->SetTargetValue(score);
  }
  // The saved index has already moved on: the level won is the one the core game played.
  if (levelCounter) levelCounter->Init(LevelNumber(appController->coreGame->CurrentLevelIdx()));
  // This run is already registered, so a new record compares equal.
  if (best) best->SetActive(score >= appController->GetBestScore());
}

ENGINE_FIELDS(UIVictory, UIMenu) {
  t.Field("scoreCounter", &UIVictory::scoreCounter);
  t.Field("levelCounter", &UIVictory::levelCounter);
  t.Field("best", &UIVictory::best);
  t.Method("Continue", &UIVictory::Continue);
}
