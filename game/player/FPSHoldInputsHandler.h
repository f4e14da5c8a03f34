#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/player/IInputsListener.h"

/// Hold-to-aim: anchors a drag where the finger went down and turns its displacement into a
/// target rotation for the rig, which sits on the same scene object.
class FPSHoldInputsHandler : public engine::Component, public IInputsListener {
  ENGINE_TYPE(FPSHoldInputsHandler)

 public:
  /// Degrees of turn for a drag over the full screen height.
  float sensibility = 30.0f;

  /// The finger is down.
  bool IsDown() const { return isDown; }
  /// Euler degrees (pitch, yaw, roll) the rig is to take.
  engine::Vec3 TargetRotation() const { return targetRotation; }
  /// Aiming is switched on.
  bool IsActive() const { return isActive; }

  void InputDown(engine::Vec3 screenPosition) override;
  void InputMove(engine::Vec3 screenPosition) override;
  void InputUp() override;
  /// The system took the touch away: the hold ends as with a lift.
  void InputCancel() override;

  /// Switches aiming on or off; switching on in the middle of a drag re-anchors it so the aim
  /// does not jump. The target rotation becomes the current one either way.
  void SetActive(bool active);

 private:
  engine::Vec3 downScreenPos{0.0f};
  engine::Vec3 rotationOnDown{0.0f};
  engine::Vec3 lastScreenPos{0.0f};
  bool isDown = false;
  engine::Vec3 targetRotation{0.0f};
  bool isActive = false;
};
