#pragma once

#include <algorithm>

#include "engine/math/Math.h"

namespace engine {

/// A rigid placement: position in metres and rotation, no scale.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation = IdentityQuat();

  /// This pose followed by `local` expressed in it.
  Pose operator*(const Pose& local) const {
    return {position + rotation * local.position, rotation * local.rotation};
  }
  /// The pose that undoes this one.
  Pose Inverse() const {
    const Quat inverse = glm::inverse(rotation);
    return {inverse * -position, inverse};
  }
  /// A point given in this pose's frame, in the outer frame.
  Vec3 Apply(Vec3 point) const { return position + rotation * point; }
  /// Whether position and rotation are finite.
  bool Finite() const { return IsFinite(position) && IsFinite(rotation); }
  /// Whether the two differ by less than about a micrometre and a microradian.
  bool Near(const Pose& other) const {
    const Vec3 d = position - other.position;
    const Vec4 a(rotation.x, rotation.y, rotation.z, rotation.w);
    const Vec4 b(other.rotation.x, other.rotation.y, other.rotation.z, other.rotation.w);
    // q and -q are the same rotation.
    const float turn = std::min(glm::dot(a - b, a - b), glm::dot(a + b, a + b));
    return glm::dot(d, d) < 1e-12f && turn < 1e-12f;
  }
};

}  // namespace engine
