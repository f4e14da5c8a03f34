#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine::ui {

class Rect;

/// How a canvas turns its reference resolution into the screen's pixels.
enum class ScreenMatchMode : std::int32_t {
  /// Blends the width's and the height's scale by MatchWidthOrHeight().
  MATCH_WIDTH_OR_HEIGHT = 0,
  /// The smaller scale: the canvas is at least the reference size both ways, so a layout
  /// authored inside the reference never leaves the screen.
  EXPAND = 1,
  /// The larger scale: the canvas is at most the reference size both ways.
  SHRINK = 2,
};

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
  /// How the reference fits the screen (default MATCH_WIDTH_OR_HEIGHT).
  ScreenMatchMode MatchMode() const { return mode_; }
  void SetMatchMode(ScreenMatchMode mode);
  /// With MATCH_WIDTH_OR_HEIGHT: 0 scales by the width, 1 by the height (default), between
  /// them a geometric blend.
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
  ScreenMatchMode mode_ = ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
  int sortingOrder_ = 0;

  mutable Rect* rect_ = nullptr;
  mutable Vec2 fittedScreen_{-1.0f};
  mutable Vec2 fittedReference_{-1.0f};
  mutable float fittedMatch_ = -1.0f;
  mutable ScreenMatchMode fittedMode_ = ScreenMatchMode::MATCH_WIDTH_OR_HEIGHT;
};

}  // namespace engine::ui
