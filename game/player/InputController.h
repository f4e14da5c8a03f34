#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

class CoreController;

/// Turns the first touch's phases into listener calls for whichever listener the current game
/// state offers. A touch that begins over blocking UI is ignored whole.
class InputController : public engine::Component {
  ENGINE_TYPE(InputController)

 public:
  /// The source of the current listener.
  engine::Ref<CoreController> core;

  void OnFrame() override;

 private:
  engine::Vec2 GetTouchPos() const;
  bool TouchDown() const;
  bool TouchHold() const;
  bool TouchUp() const;

  bool downValid = false;
};
