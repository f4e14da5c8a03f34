#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/math/Math.h"

namespace testutil {

inline std::string Show(engine::Vec3 v) {
  std::ostringstream out;
  out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return out.str();
}

/// Whether every component of `a` lies within `tolerance` of `b`.
inline ::testing::AssertionResult VecNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-4f) {
  const engine::Vec3 d = glm::abs(a - b);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << Show(a) << " is not within " << tolerance << " of " << Show(b);
}

/// Angle in radians between the rotations `a` and `b` (q and -q are the same rotation).
inline float RotationGap(engine::Quat a, engine::Quat b) {
  // atan2 of the difference keeps small gaps exact where acos of a dot product cannot.
  const engine::Quat r = glm::inverse(glm::normalize(a)) * glm::normalize(b);
  return 2.0f * std::atan2(glm::length(engine::Vec3(r.x, r.y, r.z)), std::abs(r.w));
}

/// Whether `a` and `b` are the same rotation within `tolerance` radians.
inline ::testing::AssertionResult SameRotation(engine::Quat a, engine::Quat b,
                                               float tolerance = 1e-4f) {
  const float gap = RotationGap(a, b);
  if (gap <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "rotations differ by " << gap << " rad (a = " << Show(engine::QuatToEuler(a))
         << ", b = " << Show(engine::QuatToEuler(b)) << ")";
}

}  // namespace testutil
