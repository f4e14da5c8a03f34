/*
 * Caches the element's rect at start, then hands it and the target's transform to UIUtils for each
 * alignment.
 */
#include "toolkit/ui/UIAlignToWorldTarget.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Rect.h"
#include "toolkit/ui/UIUtils.h"

namespace Varn::LumoToolkit {

void UIAlignToWorldTarget::OnStart() {
  rectTransform = Owner().Get<engine::ui::Rect>();
  Align();
}

void UIAlignToWorldTarget::OnFrame() {
  if (keepAligned) Align();
}

void UIAlignToWorldTarget::Align() {
  engine::ui::Rect* rect = rectTransform.TryGet();
  const engine::Transform* world = target.TryGet();
  // Both references are resolved on each call, so a target assigned after start takes effect on
  // the next frame with keepAligned.
  if (rect && world) UIUtils::AlignToWorldObject(*world, *rect);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::UIAlignToWorldTarget, engine::Component) {
  t.Field("target", &Varn::LumoToolkit::UIAlignToWorldTarget::target);
  t.Field("keepAligned", &Varn::LumoToolkit::UIAlignToWorldTarget::keepAligned);
}
