/*
 * Links the game's events to the screens. OnCreate hands the application root to the screens and
 * subscribes, OnStart brings up the main menu, and from then on each event goes through its
 * handler to ShowOnly with the screen that belongs to it. The subscriptions hold a reference to
 * this object and test it when called, so an event that comes after the object is gone does
 * nothing.
 */
#include "game/ui/UIRootController.h"

#include "engine/assets/TypeRegistry.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "game/flow/AppController.h"
#include "game/flow/CoreController.h"
#include "toolkit/ui/UIMenusController.h"

void UIRootController::OnCreate() {
  std::vector<UIMenu*> screens;
  Owner().FindAllDown(screens, true);
  for (UIMenu* screen : screens) screen->Setup(appController.Get());
  hud->Setup(appController.Get());

  appController->onGameExited.Add([self = engine::Ref<UIRootController>(this)] {
    if (self) self->OnGameExited();
  });
  // Dereferenced without a test, so the application must have its core game assigned by now.
  CoreController& core = *appController->coreGame;
  core.onGameStarted.Add([self = engine::Ref<UIRootController>(this)] {
    if (self) self->OnCoreGameStarted();
  });
  core.onGameOver.Add([self = engine::Ref<UIRootController>(this)] {
    if (self) self->OnGameOver();
  });
  // The victory screen follows the application's event: by then the level index has moved
  // on, the best score is registered and the data saved.
  appController->onLevelCleared.Add([self = engine::Ref<UIRootController>(this)] {
    if (self) self->OnGameWon();
  });
}

void UIRootController::OnStart() {
  if (mainMenu) mainMenu->Show();
}

void UIRootController::ShowOnly(UIMenu* screen) {
  if (screen) screen->Show();
  // With a null screen nothing new is shown, but the hiding is still asked for, with an empty
  // reference as the one to keep.
  if (auto* menus = Get<Varn::LumoToolkit::UI::UIMenusController>())
    menus->HideAllExcept(engine::Ref<Varn::LumoToolkit::UI::UIMenuBase>(screen));
}

void UIRootController::OnGameExited() {
  ShowOnly(mainMenu.TryGet());
}

void UIRootController::OnCoreGameStarted() {
  ShowOnly(coreGame.TryGet());
}

void UIRootController::OnGameOver() {
  ShowOnly(gameOver.TryGet());
}

void UIRootController::OnGameWon() {
  ShowOnly(victory.TryGet());
}

ENGINE_FIELDS(UIRootController, engine::Component) {
  t.Field("appController", &UIRootController::appController);
  t.Field("mainMenu", &UIRootController::mainMenu);
  t.Field("coreGame", &UIRootController::coreGame);
  t.Field("gameOver", &UIRootController::gameOver);
  t.Field("victory", &UIRootController::victory);
  t.Field("hud", &UIRootController::hud);
}
