#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Rect;
}

/// Lays the section progression bar out in one centred row on its own object's rect: the
/// start marker, then the markers under `row`, all as wide as fits in the rect's width, with
/// room between them for the current marker's grown size. For 1 section or 10 the markers
/// never touch and the bar stays within its rect.
class UISectionsBarLayout : public engine::Component {
  ENGINE_TYPE(UISectionsBarLayout)

 public:
  /// The start marker, placed first.
  engine::Ref<engine::ui::Rect> startMarker;
  /// Holder of the section markers, laid out in child order after the start marker.
  engine::Ref<engine::ui::Rect> row;
  /// Largest marker size, canvas units.
  engine::Vec2 markerSize{120.0f, 64.0f};
  /// Least room between two markers, canvas units.
  float spacing = 18.0f;
  /// Scale of the current marker (its animator's), which the room between markers allows for.
  float currentScale = 1.2f;

  /// Width of one marker for `count` markers in all (start marker included) across `width`.
  float MarkerWidth(int count, float width) const;
  /// Room between two markers of width `markerWidth`.
  float Gap(float markerWidth) const;

 protected:
  void OnAfterFrame() override;
};
