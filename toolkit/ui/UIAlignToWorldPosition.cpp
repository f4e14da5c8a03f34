/*
 * Looks up the element's rect once at start, then passes it with the world point to UIUtils, at
 * start and again on frames with keepAligned.
 */
#include "toolkit/ui/UIAlignToWorldPosition.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"
#include "toolkit/ui/UIUtils.h"

namespace Varn::LumoToolkit {

void UIAlignToWorldPosition::OnStart() {
  rectTransform = Owner().Get<engine::ui::Rect>();
  AlignNow();
}

void UIAlignToWorldPosition::OnFrame() {
  if (keepAligned) AlignNow();
}

void UIAlignToWorldPosition::AlignNow() {
  // The reference is empty until OnStart fills it, so an earlier AlignNow call changes nothing.
  if (engine::ui::Rect* rect = rectTransform.TryGet())
    UIUtils::AlignToWorldPosition(targetPosition, *rect);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::UIAlignToWorldPosition, engine::Component) {
  t.Field("targetPosition", &Varn::LumoToolkit::UIAlignToWorldPosition::targetPosition);
  t.Field("keepAligned", &Varn::LumoToolkit::UIAlignToWorldPosition::keepAligned);
}
