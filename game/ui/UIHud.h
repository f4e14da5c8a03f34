#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/UICoins.h"

class AppController;

/// The overlay outside the screen set: screen changes never hide it. Holds the coin counter.
class UIHud : public engine::Component {
  ENGINE_TYPE(UIHud)

 public:
  void Setup(AppController* app);
  UICoins& Coins() const { return *uiCoins; }

 private:
  engine::Ref<UICoins> uiCoins;
};
