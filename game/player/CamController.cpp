/*
 * Copies the followed transform's pose after each frame, and does nothing while none is set.
 */
#include "game/player/CamController.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Transform.h"

void CamController::Setup(engine::Transform* target) {
  followTarget = target;
  // Position only: the rotation is first copied by the next OnAfterFrame.
  if (target) GetTransform().SetPosition(target->Position());
}

void CamController::OnAfterFrame() {
  engine::Transform* target = followTarget.TryGet();
  if (!target) return;
  GetTransform().SetPositionAndRotation(target->Position(), target->Rotation());
}

ENGINE_FIELDS(CamController, engine::Component) {
  t.Field("followTarget", &CamController::followTarget);
}
