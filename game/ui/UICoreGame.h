#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "game/progress/ScoreController.h"
#include "game/ui/UILevelSectionsProgression.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIPause.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace engine {
class Transform;
}

/// The in-game screen: the level's number, the running score and the section progression.
/// The back key or the pause button during play opens its pause screen.
class UICoreGame : public UIMenu {
  ENGINE_TYPE(UICoreGame)

 public:
  void Show() override;
  void OnSetup() override;
  /// During play, with a pause screen set: shows it and takes the key; otherwise the base's.
  bool OnBack() override;
  /// The pause button: during play, with a pause screen set, shows it; otherwise nothing.
  void Pause();

 private:
  // Shows the pause screen during play; false when there is nothing to pause.
  bool OpenPause();
  void OnScore(int s, engine::Transform* obj, ScoreController::ScoreType type);

  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> level;
  engine::Ref<Varn::LumoToolkit::UI::UIIncrementableCounter> score;
  engine::Ref<UILevelSectionsProgression> sectionsProgression;
  /// Optional: the pause screen the back key opens.
  engine::Ref<UIPause> pauseMenu;
};
