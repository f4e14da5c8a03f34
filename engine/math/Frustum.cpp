/*
 * Takes clip planes from a matrix and tests boxes against them; WorldBox produces the centre and
 * half size that the test expects.
 */
#include "engine/math/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Mat4& m) {
  // glm is column-major: row i of the matrix is (m[0][i], m[1][i], m[2][i], m[3][i]).
  const auto row = [&m](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  const Vec4 x = row(0), y = row(1), z = row(2), w = row(3);
  planes_[0] = w + x;
  planes_[1] = w - x;
  planes_[2] = w + y;
  planes_[3] = w - y;
  planes_[4] = w + z;
  planes_[5] = w - z;
}

bool Frustum::MayContain(Vec3 centre, Vec3 extent) const {
  for (const Vec4& p : planes_) {
    const float distance = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
    // The planes stay unnormalised: distance and reach scale with the same plane length, so the
    // sign of their sum still holds.
    const float reach =
        std::abs(p.x) * extent.x + std::abs(p.y) * extent.y + std::abs(p.z) * extent.z;
    if (distance + reach < 0.0f) return false;
  }
  return true;
}

void WorldBox(const Mat4& model, Vec3 min, Vec3 max, Vec3& centre, Vec3& extent) {
  const Vec3 c = (min + max) * 0.5f, e = (max - min) * 0.5f;
  centre = Vec3(model * Vec4(c, 1.0f));
  // Absolute matrix entries add up what each local axis contributes, so a rotated box still fits
  // inside.
  for (int i = 0; i < 3; ++i)
    extent[i] =
        std::abs(model[0][i]) * e.x + std::abs(model[1][i]) * e.y + std::abs(model[2][i]) * e.z;
}

}  // namespace engine
