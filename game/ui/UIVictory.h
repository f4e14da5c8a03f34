#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/ui/UIMenu.h"
#include "toolkit/ui/UIIncrementableCounter.h"

/// The victory screen: the score counting up, the number of the level won, and a mark when
/// the run reached the best score.
class UIVictory : public UIMenu {
  ENGINE_TYPE(UIVictory)

 public:
  /// Back to the main menu with the next level warmed up.
  void Continue();

  void Show() override;

 private:
  void Quit();

  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> scoreCounter;
  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> levelCounter;
  engine::Ref<engine::SceneObject> best;
};
