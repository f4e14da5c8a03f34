/*
 * Turns a drag into a target rotation, measured from where the drag was anchored and not from the
 * previous move. It never turns the rig itself: Player reads the target and applies it while the
 * finger is down and aiming is on.
 */
#include "game/player/FPSHoldInputsHandler.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"

void FPSHoldInputsHandler::InputDown(engine::Vec3 screenPosition) {
  downScreenPos = screenPosition;
  isDown = true;
  rotationOnDown = GetTransform().Euler();
}

void FPSHoldInputsHandler::InputMove(engine::Vec3 screenPosition) {
  lastScreenPos = screenPosition;
  // Both axes scale by the height, so a pixel turns the same angle either way.
  const engine::Vec3 delta = (screenPosition - downScreenPos) *
                             (sensibility / static_cast<float>(engine::Screen::Height()));
  // Dragging up lowers the pitch value and dragging right raises the yaw. With sensibility 30 and
  // a height of 1000, a drag of (100, 50) pixels adds 3 degrees of yaw and -1.5 of pitch.
  targetRotation = rotationOnDown + engine::Vec3(-delta.y, delta.x, 0.0f);
}

void FPSHoldInputsHandler::InputUp() {
  isDown = false;
}

void FPSHoldInputsHandler::InputCancel() {
  isDown = false;
}

void FPSHoldInputsHandler::SetActive(bool active) {
  isActive = active;
  if (active && isDown) {
    downScreenPos = lastScreenPos;
    rotationOnDown = GetTransform().Euler();
  }
  // Otherwise Player could apply the target of an earlier drag before the next move replaces it.
  targetRotation = GetTransform().Euler();
}

ENGINE_FIELDS(FPSHoldInputsHandler, engine::Component) {
  t.Field("sensibility", &FPSHoldInputsHandler::sensibility);
  t.Field("downScreenPos", &FPSHoldInputsHandler::downScreenPos, engine::FieldFlags::Runtime);
  t.Field("rotationOnDown", &FPSHoldInputsHandler::rotationOnDown, engine::FieldFlags::Runtime);
  t.Field("lastScreenPos", &FPSHoldInputsHandler::lastScreenPos, engine::FieldFlags::Runtime);
  t.Field("IsDown", &FPSHoldInputsHandler::isDown, engine::FieldFlags::Runtime);
  t.Field("TargetRotation", &FPSHoldInputsHandler::targetRotation, engine::FieldFlags::Runtime);
  t.Field("IsActive", &FPSHoldInputsHandler::isActive, engine::FieldFlags::Runtime);
}
