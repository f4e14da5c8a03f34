#pragma once

#include "engine/math/Math.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

class Visual;

/// What a pointer (a finger) did, as handlers see it.
struct PointerEvent {
  /// The touch's finger id.
  int pointerId = 0;
  /// Screen pixels from the bottom-left corner.
  Vec2 position{0.0f};
  /// Pixels moved since the previous frame.
  Vec2 delta{0.0f};
  /// Where the finger went down.
  Vec2 pressPosition{0.0f};
  /// The topmost visual under the pointer now, or null; valid during the call only.
  Visual* hit = nullptr;
};

/// Gets the press of a pointer that went down on its object or below.
class PressHandler {
 public:
  virtual ~PressHandler() = default;
  virtual void OnPress(const PointerEvent& event) = 0;
};

/// Gets the release of a pointer whose press its object received, wherever it is let go.
class ReleaseHandler {
 public:
  virtual ~ReleaseHandler() = default;
  virtual void OnRelease(const PointerEvent& event) = 0;
};

/// Gets a click: a press and a release that both landed on it.
class ClickHandler {
 public:
  virtual ~ClickHandler() = default;
  virtual void OnClick(const PointerEvent& event) = 0;
};

/// Gets a drag that began on it: begin once the pointer moved past the drag threshold, a
/// move for each frame it moves, an end at release or cancel.
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDragBegin(const PointerEvent& event) = 0;
  virtual void OnDragMove(const PointerEvent& event) = 0;
  virtual void OnDragEnd(const PointerEvent& event) = 0;
};

/// Told when a pointer comes over it and when it leaves (or lifts).
class HoverHandler {
 public:
  virtual ~HoverHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& event) = 0;
  virtual void OnPointerExit(const PointerEvent& event) = 0;
};

/// Told when a press makes it the selected object, and when a press elsewhere ends that.
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelected() = 0;
  virtual void OnDeselected() = 0;
};

}  // namespace engine::ui
