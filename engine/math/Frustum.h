#pragma once

#include "engine/math/Math.h"

namespace engine {

/// The six planes of a view volume, taken from a view-projection matrix (OpenGL clip
/// conventions), for testing boxes against it.
class Frustum {
 public:
  explicit Frustum(const Mat4& viewProjection);

  /// Whether the world-space box of `centre` and half size `extent` may be inside: false only
  /// when it lies wholly outside one plane (a conservative test).
  bool MayContain(Vec3 centre, Vec3 extent) const;

 private:
  Vec4 planes_[6];
};

/// The world-space box around a local box of `min`..`max` under `model`, as centre and half
/// size.
void WorldBox(const Mat4& model, Vec3 min, Vec3 max, Vec3& centre, Vec3& extent);

}  // namespace engine
