#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "game/ui/UIMenu.h"

/// The pause screen over play: game time stands still while it is shown and runs again when
/// it goes, whichever way it goes (resume, the back key, home, any screen change).
class UIPause : public UIMenu {
  ENGINE_TYPE(UIPause)

 public:
  /// Back to play.
  void Resume();
  /// Leaves the level for the main menu, the same level warmed up behind it.
  void Home();
  /// Whether it holds game time still now.
  bool Pausing() const { return pausing; }

  void Show() override;
  void Hide() override;

 protected:
  void OnDisabled() override;

 private:
  void Release();

  bool pausing = false;
  float keptScale = 1.0f;
};
