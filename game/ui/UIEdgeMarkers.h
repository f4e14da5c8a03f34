#pragma once

#include <cstddef>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}
namespace engine::ui {
class Rect;
}

class CoreController;

/// Arrows at the screen's edge, one for each living enemy of the current section whose body
/// is out of the view, each pointing the way to turn to see it. Its markers are authored
/// beforehand: with more enemies out of view than markers, the first ones of the section get
/// them.
class UIEdgeMarkers : public engine::Component {
  ENGINE_TYPE(UIEdgeMarkers)

 public:
  /// Where a marker goes for one point.
  struct Placement {
    /// False when the point is in view (no marker).
    bool outside = false;
    /// The marker's centre, screen pixels from the bottom-left corner.
    engine::Vec2 at{0.0f};
    /// Direction the arrow points, degrees counter-clockwise from the screen's right.
    float angle = 0.0f;
  };

  engine::Ref<CoreController> core;
  /// The arrows; each points along its own +x, shown and hidden here.
  std::vector<engine::Ref<engine::ui::Rect>> markers;
  /// Distance from the screen's edge to a marker's centre, canvas units.
  float margin = 80.0f;
  /// Height above an enemy's feet that counts as its body, metres.
  float bodyHeight = 0.9f;

  /// The marker for `world` seen by `camera` on a screen of `screen` pixels, its centre
  /// `inset` pixels inside the edge. A point behind the eye points the way it lies, and one
  /// straight behind points down.
  static Placement Place(const engine::Camera& camera, engine::Vec3 world, engine::Vec2 screen,
                         float inset);

 protected:
  void OnEnabled() override;
  void OnAfterFrame() override;

 private:
  void HideFrom(std::size_t first);
};
