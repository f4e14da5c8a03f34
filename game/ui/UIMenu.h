#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Object.h"
#include "toolkit/ui/UIMenuBase.h"

class AppController;

/// A game screen: a menu that knows the application root and subscribes to game events in
/// OnSetup.
class UIMenu : public Varn::LumoToolkit::UI::UIMenuBase {
  ENGINE_TYPE(UIMenu)

 public:
  /// Stores `controller`, then runs OnSetup.
  void Setup(AppController* controller);
  /// Subscribes to game events; nothing here.
  virtual void OnSetup() {}

 protected:
  engine::Ref<AppController> appController;
};
