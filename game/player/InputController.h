#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/player/IInputsListener.h"

class CoreController;

/// Turns the first touch's phases into listener calls for whichever listener the current game
/// state offers. A touch that begins over blocking UI is ignored whole. The end of a touch (a
/// lift, a cancel, the app losing focus) also reaches the listener that took its touch-down
/// when that is no longer the current state's, so a hold never outlives the finger.
class InputController : public engine::Component {
  ENGINE_TYPE(InputController)

 public:
  /// The source of the current listener.
  engine::Ref<CoreController> core;

  void OnFrame() override;
  void OnAppFocused(bool focused) override;

 private:
  using EndCall = void (IInputsListener::*)();

  engine::Vec2 GetTouchPos() const;
  bool TouchDown() const;
  bool TouchHold() const;
  bool TouchUp() const;
  bool TouchCanceled() const;
  /// Ends the tracked touch: `end` on the current listener, and on the one that took the
  /// touch-down when that is another.
  void EndTouch(EndCall end);

  bool downValid = false;
  // The listener that took the tracked touch's down; its object tells whether it still lives.
  IInputsListener* holder = nullptr;
  engine::Ref<engine::Object> holderObject;
};
