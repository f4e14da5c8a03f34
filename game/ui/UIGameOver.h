#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"
#include "toolkit/ui/UIIncrementableCounter.h"

/// The game-over screen: the score counting up and the number of the level lost.
class UIGameOver : public UIMenu {
  ENGINE_TYPE(UIGameOver)

 public:
  /// Back to the main menu with the same level warmed up.
  void Quit();

  void Show() override;

 private:
  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> scoreCounter;
  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> levelCounter;
};
