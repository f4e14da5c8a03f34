#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerToQuat(Vec3 degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat pitch = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat yaw = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat roll = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return yaw * pitch * roll;
}

Vec3 QuatToEuler(Quat q) {
  // M = Ry · Rx · Rz: m[1][2] = -sin x, m[1][0] = cos x sin z, m[1][1] = cos x cos z
  // (row, column). Pitch and roll come from row 1; yaw from what is left once they are undone,
  // so that near straight up or down, where roll is ill-conditioned, yaw absorbs its error and
  // the rotation read back stays exact.
  const glm::mat3 m = glm::mat3_cast(SafeNormalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  const float cx = std::hypot(at(1, 0), at(1, 1));
  const float x = std::atan2(-at(1, 2), cx);
  // Straight up or down, roll and yaw turn about the same axis: put it all in yaw.
  const float z = cx > 1e-5f ? std::atan2(at(1, 0), at(1, 1)) : 0.0f;
  // Row 0 of M · Rz(z)ᵀ · Rx(x)ᵀ = Ry(y) holds cos y and sin y.
  const float sz = std::sin(z);
  const float cz = std::cos(z);
  const float cosY = at(0, 0) * cz - at(0, 1) * sz;
  const float sinY = (at(0, 0) * sz + at(0, 1) * cz) * std::sin(x) + at(0, 2) * std::cos(x);
  const float y = std::atan2(sinY, cosY);
  return Vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)),
              WrapDegrees(glm::degrees(z)));
}

Quat SafeNormalize(Quat q) {
  const float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!(len2 > 1e-12f) || !std::isfinite(len2)) return IdentityQuat();
  const float inv = 1.0f / std::sqrt(len2);
  return Quat(q.w * inv, q.x * inv, q.y * inv, q.z * inv);
}

float Lerp(float a, float b, float t) {
  return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}

float InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
  const Vec3 d = target - current;
  const float dist = glm::length(d);
  if (dist <= maxDelta || dist == 0.0f) return target;
  return current + d / dist * maxDelta;
}

float WrapDegrees(float degrees) {
  float w = std::fmod(degrees, 360.0f);
  if (w < 0.0f) w += 360.0f;
  if (w >= 360.0f) w -= 360.0f;
  // Rounding can leave a value a hair below 360 that prints as 360; fold it to 0. Adding 0
  // turns -0 into 0, which would otherwise be written out as "-0".
  if (w > 359.9999f) w = 0.0f;
  return w + 0.0f;
}

Vec3 SafeReciprocal(Vec3 v) {
  return Vec3(v.x != 0.0f ? 1.0f / v.x : 0.0f, v.y != 0.0f ? 1.0f / v.y : 0.0f,
              v.z != 0.0f ? 1.0f / v.z : 0.0f);
}

bool IsFinite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool IsFinite(Quat q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine
