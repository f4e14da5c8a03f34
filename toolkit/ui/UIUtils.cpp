/*
 * Links world positions and screen points to the canvas. Alignment turns a world point into a
 * viewport fraction, then into canvas units from the centre, then into the space of the element's
 * parent, and quietly gives up without a main camera or canvas. The blocking test walks the hits
 * under a point and stops at the first one that blocks. Nothing is stored, so an element that
 * follows a moving object must be aligned again whenever it moves.
 */
#include "toolkit/ui/UIUtils.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Visual.h"
#include "toolkit/ui/UIInputBlocker.h"

namespace Varn::LumoToolkit {

void UIUtils::AlignToWorldPosition(engine::Vec3 targetWorldPosition,
                                   engine::ui::Rect& uiObjectToAlign) {
  const engine::Camera* camera = engine::Camera::Main();
  if (!camera) return;
  const engine::Vec3 v = camera->WorldToViewport(targetWorldPosition);
  // Points behind the camera can still project to plausible viewport coordinates, so depth has to
  // be tested first.
  if (v.z <= 0.0f) return;
  const engine::ui::Canvas* canvas = uiObjectToAlign.Owner().FindUp<engine::ui::Canvas>();
  if (!canvas) return;
  const engine::ui::Rect& canvasRect = canvas->GetRect();
  const engine::Vec2 size = canvasRect.Size();
  // Moves the origin from the corner to the centre: on an 800 by 600 canvas, viewport (0.75, 0.5)
  // becomes (200, 0).
  const engine::Vec2 p = engine::Vec2(v.x * size.x, v.y * size.y) - size * 0.5f;
  const engine::SceneObject* parent = uiObjectToAlign.Owner().Parent();
  const engine::Vec3 parentPosition =
      parent ? parent->GetTransform().Position() : canvasRect.GetTransform().Position();
  // Converts the parent's world distance from the canvas into canvas units; x alone serves as the
  // scale, so the canvas must be scaled uniformly. At scale 0.5, a parent 50 world units to the
  // right gives o.x = 100.
  const engine::Vec3 o = (parentPosition - canvasRect.GetTransform().Position()) /
                         canvasRect.GetTransform().LocalScale().x;
  uiObjectToAlign.GetTransform().SetLocalPosition(engine::Vec3(p.x - o.x, p.y - o.y, 0.0f));
}

void UIUtils::AlignToWorldObject(const engine::Transform& worldObject,
                                 engine::ui::Rect& uiObjectToAlign) {
  AlignToWorldPosition(worldObject.Position(), uiObjectToAlign);
}

bool UIUtils::IsInputBlocked(engine::Vec2 inputPos) {
  engine::Runtime* runtime = engine::Runtime::Current();
  // No canvas made the UI's event system: there is nothing to land on.
  engine::ui::PointerSystem* pointer =
      runtime ? runtime->FindSystem<engine::ui::PointerSystem>() : nullptr;
  if (!pointer) return false;
  for (engine::ui::Visual* hit : pointer->HitAll(inputPos)) {
    const engine::SceneObject& object = hit->Owner();
    if (object.Get<engine::ui::Button>() || object.Get<UIInputBlocker>()) return true;
  }
  return false;
}

}  // namespace Varn::LumoToolkit
