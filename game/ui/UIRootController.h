#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/UICoreGame.h"
#include "game/ui/UIGameOver.h"
#include "game/ui/UIHud.h"
#include "game/ui/UIMainMenu.h"
#include "game/ui/UIVictory.h"

class AppController;

/// Ties the screens to the game's events: back in the menu, a level started, lost or
/// cleared, it shows the matching screen and hides every other one through the
/// UIMenusController on the same object. Sits before that controller on the object, so the
/// screens know the application root before anything shows them.
class UIRootController : public engine::Component {
  ENGINE_TYPE(UIRootController)

 public:
  engine::Ref<UIMainMenu> mainMenu;
  engine::Ref<UICoreGame> coreGame;
  engine::Ref<UIGameOver> gameOver;
  engine::Ref<UIVictory> victory;
  /// Required.
  engine::Ref<UIHud> hud;

  void OnGameExited();
  void OnCoreGameStarted();
  void OnGameOver();
  void OnGameWon();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void ShowOnly(UIMenu* screen);

  engine::Ref<AppController> appController;
};
