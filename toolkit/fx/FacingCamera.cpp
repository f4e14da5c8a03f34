/*
 * Copies the main camera's world rotation onto its object on each frame; without a main camera the
 * object keeps its last rotation.
 */
#include "toolkit/fx/FacingCamera.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Varn::LumoToolkit {

void FacingCamera::OnFrame() {
  if (const engine::Camera* camera = engine::Camera::Main())
    GetTransform().SetRotation(camera->GetTransform().Rotation());
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::FacingCamera, engine::Component) {}
