#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

class Rect;

/// The root of a screen-space UI: its Rect covers the screen, sized in canvas units from the
/// reference resolution and scaled to the screen's pixels; its object's transform puts the
/// canvas centre at the screen centre and scales by ScaleFactor(), so world positions below
/// it are screen pixels. Canvases draw and take input by `sortingOrder`, higher on top.
/// Adds its Rect when missing.
class Canvas final : public Component {
  ENGINE_TYPE(Canvas)

 public:
  /// Canvas units of the screen the UI is authored for (default 1080 × 1920).
  Vec2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vec2 resolution);
  /// 0 scales by the width, 1 by the height (default), between them a geometric blend.
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match);
  /// Order among canvases; higher draws above and is hit first.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// Screen pixels per canvas unit for the current screen.
  float ScaleFactor() const;
  /// The canvas's own Rect.
  Rect& GetRect() const;
  /// Fits the root rect and transform to the screen when it changed; cheap otherwise.
  void Refresh() const;

  /// `screenPoint` (pixels) in `rect`'s local space, relative to its pivot, canvas units;
  /// false when the rect's transform is degenerate (a zero scale).
  static bool ScreenToLocalPoint(const Rect& rect, Vec2 screenPoint, Vec2& local);

  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnEdited() override;

 private:
  Vec2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 1.0f;
  int sortingOrder_ = 0;

  mutable Rect* rect_ = nullptr;
  mutable Vec2 fittedScreen_{-1.0f};
  mutable Vec2 fittedReference_{-1.0f};
  mutable float fittedMatch_ = -1.0f;
};

}  // namespace engine::ui
