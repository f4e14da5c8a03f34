#pragma once

#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsDebugDraw.h"

namespace engine {

class SceneObject;

/// One frame's authoring lines: paths, spheres, aim lines. Whoever draws them listens to
/// OnCollect, which the renderer invokes once per drawn frame in authoring mode; the lines
/// are drawn over the scene and then dropped. Reach it with runtime.System<DebugLineSystem>().
class DebugLineSystem final : public RuntimeSystem, public PhysicsDebugDraw {
 public:
  /// A line's end point: world position and linear RGBA colour (alpha is opacity).
  struct Point {
    Vec3 position;
    Colour colour;
  };

  explicit DebugLineSystem(Runtime& runtime);

  /// Invoked with this system when the frame's lines are collected.
  Event<DebugLineSystem&> onCollect;
  /// The object picked in the inspector, for lines drawn only for a selection; may be empty.
  Ref<SceneObject> selected;

  /// A line between two world points, metres.
  void Line(Vec3 from, Vec3 to, Colour colour) override;
  /// A sphere's outline: three great circles.
  void Sphere(Vec3 center, float radius, Colour colour);
  /// Lines through `points` in order.
  void Path(std::span<const Vec3> points, Colour colour);

  /// Collects this frame's lines: clears the last frame's, then invokes onCollect.
  void Collect();
  /// The collected lines, two points each.
  const std::vector<Point>& Points() const { return points_; }
  void Clear() { points_.clear(); }

 private:
  // More than this is a runaway caller; the rest of the frame's lines are dropped.
  static constexpr std::size_t kMaxPoints = 1 << 18;
  std::vector<Point> points_;
};

}  // namespace engine
