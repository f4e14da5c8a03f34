/*
 * Places the children afresh in every after-frame call, in two passes: the first adds up their
 * sizes along the axis, the second sets them out from the negative half of that total. Nothing is
 * remembered between frames, so added, hidden or resized children need no notification. Both
 * passes must skip the same children, or the line would end up off centre.
 */
#include "toolkit/ui/UIRowLayout.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"

namespace Varn::LumoToolkit::UI {

void UIRowLayout::OnAfterFrame() {
  const engine::SceneObject& row = Owner();
  float width = 0.0f;
  int count = 0;
  for (int i = 0; i < row.ChildCount(); ++i) {
    const engine::SceneObject* child = row.Child(i);
    const auto* rect = child->Get<engine::ui::Rect>();
    // Objects marked for destruction go at the end of the frame: leave them out already.
    if (!rect || !child->ActiveSelf() || child->IsMarkedForDestruction()) continue;
    width += vertical ? rect->Size().y : rect->Size().x;
    ++count;
  }
  if (count == 0) return;
  // Gaps lie only between children: sizes 100 and 50 with spacing 10 make 160, so x starts at -80
  // and the centres land at -30 and 55.
  width += spacing * static_cast<float>(count - 1);
  float x = -width * 0.5f;
  for (int i = 0; i < row.ChildCount(); ++i) {
    engine::SceneObject* child = row.Child(i);
    auto* rect = child->Get<engine::ui::Rect>();
    if (!rect || !child->ActiveSelf() || child->IsMarkedForDestruction()) continue;
    const float w = vertical ? rect->Size().y : rect->Size().x;
    // Centred anchors and pivot make the offset run from parent centre to child centre. Values are
    // written only when they differ, so a settled row sets nothing.
    if (rect->AnchorMin() != engine::Vec2(0.5f) || rect->AnchorMax() != engine::Vec2(0.5f))
      rect->SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
    if (rect->Pivot() != engine::Vec2(0.5f)) rect->SetPivot(engine::Vec2(0.5f));
    // The column negates y, which grows upwards, to keep the first child on top.
    const engine::Vec2 at =
        vertical ? engine::Vec2(0.0f, -(x + w * 0.5f)) : engine::Vec2(x + w * 0.5f, 0.0f);
    if (rect->Offset() != at) rect->SetOffset(at);
    x += w + spacing;
  }
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIRowLayout, engine::Component) {
  t.Field("spacing", &Varn::LumoToolkit::UI::UIRowLayout::spacing);
  t.Field("vertical", &Varn::LumoToolkit::UI::UIRowLayout::vertical);
}
