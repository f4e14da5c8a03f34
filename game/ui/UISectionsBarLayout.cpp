/*
 * After each frame, sets the start marker and the row's markers side by side around the bar's
 * centre. One width for all comes from MarkerWidth, the room between them from Gap, and x then
 * steps by their sum. Nothing is kept between frames, so added or hidden markers are picked up by
 * themselves.
 */
#include "game/ui/UISectionsBarLayout.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"

namespace {

// Counting and placing must share this test, or the row would sit off centre.
bool Laid(const engine::SceneObject& child) {
  return child.ActiveSelf() && !child.IsMarkedForDestruction() &&
         child.Get<engine::ui::Rect>() != nullptr;
}

// Writes only what differs, so a settled layout sets nothing.
void Place(engine::ui::Rect& rect, engine::Vec2 at, engine::Vec2 size) {
  if (rect.AnchorMin() != engine::Vec2(0.5f) || rect.AnchorMax() != engine::Vec2(0.5f))
    rect.SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
  if (rect.Pivot() != engine::Vec2(0.5f)) rect.SetPivot(engine::Vec2(0.5f));
  if (rect.SizeBeyondAnchors() != size) rect.SetSizeBeyondAnchors(size);
  if (rect.Offset() != at) rect.SetOffset(at);
}

}  // namespace

float UISectionsBarLayout::Gap(float markerWidth) const {
  // A grown marker reaches (scale - 1) / 2 of its width past each side.
  return spacing + std::max(0.0f, currentScale - 1.0f) * 0.5f * markerWidth;
}

float UISectionsBarLayout::MarkerWidth(int count, float width) const {
  if (count <= 0) return markerSize.x;
  const float n = static_cast<float>(count);
  const float grow = std::max(0.0f, currentScale - 1.0f) * 0.5f;
  // Solves n·w + (n - 1)·(spacing + grow·w) = width, grown markers kept inside too.
  const float fitted = (width - (n - 1.0f) * spacing) / (n + (n - 1.0f) * grow + 2.0f * grow);
  // Needs markerSize.x of at least 1, as std::clamp wants its bounds in order.
  return std::clamp(fitted, 1.0f, markerSize.x);
}

void UISectionsBarLayout::OnAfterFrame() {
  engine::ui::Rect* start = startMarker.TryGet();
  engine::ui::Rect* holder = row.TryGet();
  const auto* own = Get<engine::ui::Rect>();
  if (!start || !holder || !own) return;
  engine::SceneObject& markers = holder->Owner();
  int count = 1;
  for (int i = 0; i < markers.ChildCount(); ++i) count += Laid(*markers.Child(i)) ? 1 : 0;
  const float w = MarkerWidth(count, own->Size().x);
  const float gap = Gap(w);
  // For a largest height of 64, a width of 50 gives height 50, but a width of 40 gives 48.
  const engine::Vec2 size(w, std::min(markerSize.y, std::max(w, markerSize.y * 0.75f)));
  const float total = static_cast<float>(count) * w + static_cast<float>(count - 1) * gap;
  float x = -total * 0.5f + w * 0.5f;
  Place(*start, engine::Vec2(x, 0.0f), size);
  // The row covers the bar, so its markers' offsets share the start marker's frame.
  if (holder->AnchorMin() != engine::Vec2(0.0f) || holder->AnchorMax() != engine::Vec2(1.0f))
    holder->SetAnchors(engine::Vec2(0.0f), engine::Vec2(1.0f));
  if (holder->SizeBeyondAnchors() != engine::Vec2(0.0f))
    holder->SetSizeBeyondAnchors(engine::Vec2(0.0f));
  if (holder->Offset() != engine::Vec2(0.0f)) holder->SetOffset(engine::Vec2(0.0f));
  for (int i = 0; i < markers.ChildCount(); ++i) {
    engine::SceneObject& child = *markers.Child(i);
    if (!Laid(child)) continue;
    x += w + gap;
    Place(*child.Get<engine::ui::Rect>(), engine::Vec2(x, 0.0f), size);
  }
}

ENGINE_FIELDS(UISectionsBarLayout, engine::Component) {
  t.Field("startMarker", &UISectionsBarLayout::startMarker);
  t.Field("row", &UISectionsBarLayout::row);
  t.Field("markerSize", &UISectionsBarLayout::markerSize);
  t.Field("spacing", &UISectionsBarLayout::spacing);
  t.Field("currentScale", &UISectionsBarLayout::currentScale);
}
