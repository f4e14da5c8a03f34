#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "toolkit/audio/SFX.h"
#include "toolkit/ui/UIMenuBase.h"

class AppController;

/// A game screen: a menu that knows the application root and subscribes to game events in
/// OnSetup. Sounds its optional showSfx every time it is shown.
class UIMenu : public Varn::LumoToolkit::UI::UIMenuBase {
  ENGINE_TYPE(UIMenu)

 public:
  /// Optional sound played under the screen each time it is shown.
  Varn::LumoToolkit::SFX showSfx;

  /// Stores `controller`, subscribes showSfx to onShow, then runs OnSetup.
  void Setup(AppController* controller);
  /// Subscribes to game events; nothing here.
  virtual void OnSetup() {}

 protected:
  engine::Ref<AppController> appController;
};
