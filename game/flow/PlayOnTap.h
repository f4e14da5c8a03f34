#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

class AppController;

/// Stands in for the menus until they exist: a tap in the menu state starts play, and a while
/// after each outcome the game goes back to the menu with the next (or the same) level warmed
/// up, unless something else has already done so.
class PlayOnTap : public engine::Component {
  ENGINE_TYPE(PlayOnTap)

 public:
  engine::Ref<AppController> app;
  /// Scaled seconds between an outcome and the return to the menu.
  float backToMenuDelay = 2.0f;

  void OnCreate() override;
  void OnFrame() override;

 private:
  bool InMenu() const;
  bool ShowingOutcome() const;
  engine::Routine BackToMenu();
};
