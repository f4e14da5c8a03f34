#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "game/progress/ScoreController.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "game/ui/UIMenu.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace engine {
class Transform;
}

/// The in-game screen: the level's number, the running score and the section progression.
class UICoreGame : public UIMenu {
  ENGINE_TYPE(UICoreGame)

 public:
  void Show() override;
  void OnSetup() override;

 private:
  void OnScore(int s, engine::Transform* obj, ScoreController::ScoreType type);

  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> level;
  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> score;
  engine::Ref<UILevelSectionsProgression> sectionsProgression;
};
