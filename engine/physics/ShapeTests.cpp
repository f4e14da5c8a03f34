#include "engine/physics/ShapeTests.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Below this a cast counts as a ray: faces are then hit exactly at the slab entry.
constexpr float kRayRadius = 1e-7f;

Vec3 SafeDirection(Vec3 v, Vec3 fallback) {
  const float length = glm::length(v);
  return length > 1e-6f ? v / length : fallback;
}

// First t in [0, maxT] where the ray from `o` along unit `d` enters the sphere (c, r); the ray
// is known to start outside it.
bool RaySphere(Vec3 o, Vec3 d, Vec3 c, float r, float maxT, float& t) {
  const Vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return t <= maxT;
}

// First entry of the ray into the capsule (a, b, r): the nearest of its lateral surface and its
// two end spheres. The ray is known to start outside it.
bool RayCapsule(Vec3 o, Vec3 d, Vec3 a, Vec3 b, float r, float maxT, float& t) {
  float best = kInfinity;
  const Vec3 ba = b - a;
  const float baba = glm::dot(ba, ba);
  if (baba > 1e-12f) {
    const Vec3 oa = o - a;
    const float bard = glm::dot(ba, d);
    const float baoa = glm::dot(ba, oa);
    const float A = baba - bard * bard;
    if (A > 1e-9f * baba) {
      const float B = baba * glm::dot(d, oa) - baoa * bard;
      const float C = baba * glm::dot(oa, oa) - baoa * baoa - r * r * baba;
      const float h = B * B - A * C;
      if (h >= 0.0f) {
        const float tc = (-B - std::sqrt(h)) / A;
        const float y = baoa + tc * bard;
        if (tc >= 0.0f && y >= 0.0f && y <= baba) best = tc;
      }
    }
  }
  float ts;
  if (RaySphere(o, d, a, r, maxT, ts)) best = std::min(best, ts);
  if (baba > 0.0f && RaySphere(o, d, b, r, maxT, ts)) best = std::min(best, ts);
  if (!(best <= maxT)) return false;
  t = best;
  return true;
}

// Box corner: bit i of `bits` picks +h on axis i, else -h.
Vec3 Corner(Vec3 h, int bits) {
  return Vec3(bits & 1 ? h.x : -h.x, bits & 2 ? h.y : -h.y, bits & 4 ? h.z : -h.z);
}

// A sphere of radius r cast against the box of half extents h centred at the origin of its own
// frame (lo, ld in that frame). The expanded box's slab entry classifies the region: a face is
// hit at the entry, an edge or vertex region needs the rounded edges' capsules.
bool SweepLocalBox(Vec3 h, Vec3 lo, Vec3 ld, float r, float maxT, CastContact& local) {
  const Vec3 e = h + Vec3(r);
  float tmin = 0.0f;
  float tmax = maxT;
  int enterAxis = -1;
  for (int i = 0; i < 3; ++i) {
    if (std::abs(ld[i]) < 1e-12f) {
      if (lo[i] < -e[i] || lo[i] > e[i]) return false;
      continue;
    }
    const float inv = 1.0f / ld[i];
    float t1 = (-e[i] - lo[i]) * inv;
    float t2 = (e[i] - lo[i]) * inv;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      enterAxis = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  const Vec3 p = lo + ld * tmin;
  int below = 0;
  int above = 0;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -h[i]) below |= 1 << i;
    if (p[i] > h[i]) above |= 1 << i;
  }
  const int outside = below | above;
  const int regionBits = std::popcount(static_cast<unsigned>(outside));
  if (r <= kRayRadius || regionBits <= 1) {
    int axis = regionBits == 1 ? std::countr_zero(static_cast<unsigned>(outside)) : enterAxis;
    Vec3 n(0.0f);
    if (axis >= 0)
      n[axis] = regionBits == 1 ? (above ? 1.0f : -1.0f) : (ld[axis] > 0 ? -1.0f : 1.0f);
    else
      n = -ld;
    local.distance = tmin;
    local.normal = n;
    local.point = glm::clamp(p - n * r, -h, h);
    return true;
  }
  float t = kInfinity;
  float tc;
  if (regionBits == 2) {
    // The edge runs along the one axis inside the slab; its ends differ only on that axis.
    const int along = std::countr_zero(static_cast<unsigned>(~outside & 7));
    const Vec3 c0 = Corner(h, above);
    const Vec3 c1 = Corner(h, above | (1 << along));
    if (RayCapsule(lo, ld, c0, c1, r, maxT, tc)) t = tc;
  } else {
    const Vec3 vertex = Corner(h, above);
    for (int i = 0; i < 3; ++i)
      if (RayCapsule(lo, ld, vertex, Corner(h, above ^ (1 << i)), r, maxT, tc)) t = std::min(t, tc);
  }
  if (!(t <= maxT)) return false;
  const Vec3 centre = lo + ld * t;
  local.distance = t;
  local.point = glm::clamp(centre, -h, h);
  local.normal = SafeDirection(centre - local.point, -ld);
  return true;
}

bool SweepBox(const WorldShape& box, Vec3 o, float r, Vec3 d, float maxT, CastContact& contact) {
  const glm::mat3 toLocal = glm::transpose(box.axes);
  CastContact local;
  if (!SweepLocalBox(box.halfExtents, toLocal * (o - box.center), toLocal * d, r, maxT, local))
    return false;
  contact.distance = local.distance;
  contact.point = box.center + box.axes * local.point;
  contact.normal = box.axes * local.normal;
  return true;
}

// Separating-axis test of two oriented boxes: the 3 + 3 face axes and the 9 edge cross products.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float R[3][3];
  float absR[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      R[i][j] = glm::dot(a.axes[i], b.axes[j]);
      // The epsilon keeps near-parallel edges from producing a null axis that separates nothing.
      absR[i][j] = std::abs(R[i][j]) + 1e-6f;
    }
  }
  const Vec3 d = b.center - a.center;
  const Vec3 t(glm::dot(d, a.axes[0]), glm::dot(d, a.axes[1]), glm::dot(d, a.axes[2]));
  const Vec3& ea = a.halfExtents;
  const Vec3& eb = b.halfExtents;
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
    if (std::abs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
    const float s = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
    if (std::abs(s) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
      const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
      if (std::abs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

Vec3 ShapeTests::ClosestOnSegment(Vec3 p, Vec3 a, Vec3 b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 <= 1e-12f) return a;
  const float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
  return a + ab * t;
}

float ShapeTests::SegmentDistanceSquared(Vec3 p0, Vec3 p1, Vec3 q0, Vec3 q1) {
  constexpr float kEps = 1e-12f;
  const Vec3 d1 = p1 - p0;
  const Vec3 d2 = q1 - q0;
  const Vec3 r = p0 - q0;
  const float a = glm::dot(d1, d1);
  const float e = glm::dot(d2, d2);
  const float f = glm::dot(d2, r);
  float s = 0.0f;
  float t = 0.0f;
  if (a <= kEps && e <= kEps) {
    // Both are points.
  } else if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const Vec3 gap = (p0 + d1 * s) - (q0 + d2 * t);
  return glm::dot(gap, gap);
}

Vec3 ShapeTests::ClosestPoint(const WorldShape& shape, Vec3 p) {
  switch (shape.kind) {
    case ShapeKind::SPHERE:
    case ShapeKind::CAPSULE: {
      const Vec3 core =
          shape.kind == ShapeKind::SPHERE ? shape.center : ClosestOnSegment(p, shape.a, shape.b);
      const Vec3 d = p - core;
      const float length = glm::length(d);
      return length <= shape.radius ? p : core + d * (shape.radius / length);
    }
    case ShapeKind::BOX: {
      const Vec3 local = glm::transpose(shape.axes) * (p - shape.center);
      return shape.center + shape.axes * glm::clamp(local, -shape.halfExtents, shape.halfExtents);
    }
  }
  return p;
}

bool ShapeTests::SphereCast(const WorldShape& shape, Vec3 origin, float radius, Vec3 direction,
                            float maxDistance, CastContact& contact) {
  const Vec3 nearest = ClosestPoint(shape, origin);
  const Vec3 gap = origin - nearest;
  if (glm::dot(gap, gap) <= radius * radius) {
    contact.distance = 0.0f;
    contact.point = nearest;
    contact.normal = SafeDirection(gap, -direction);
    return true;
  }
  float t;
  switch (shape.kind) {
    case ShapeKind::SPHERE:
    case ShapeKind::CAPSULE: {
      const bool hit =
          shape.kind == ShapeKind::SPHERE
              ? RaySphere(origin, direction, shape.center, shape.radius + radius, maxDistance, t)
              : RayCapsule(origin, direction, shape.a, shape.b, shape.radius + radius, maxDistance,
                           t);
      if (!hit) return false;
      const Vec3 centre = origin + direction * t;
      const Vec3 core = shape.kind == ShapeKind::SPHERE
                            ? shape.center
                            : ClosestOnSegment(centre, shape.a, shape.b);
      contact.distance = t;
      contact.normal = SafeDirection(centre - core, -direction);
      contact.point = core + contact.normal * shape.radius;
      return true;
    }
    case ShapeKind::BOX:
      return SweepBox(shape, origin, radius, direction, maxDistance, contact);
  }
  return false;
}

bool ShapeTests::OverlapsCapsule(const WorldShape& shape, Vec3 p0, Vec3 p1, float radius) {
  switch (shape.kind) {
    case ShapeKind::SPHERE: {
      const Vec3 d = shape.center - ClosestOnSegment(shape.center, p0, p1);
      const float reach = shape.radius + radius;
      return glm::dot(d, d) <= reach * reach;
    }
    case ShapeKind::CAPSULE: {
      const float reach = shape.radius + radius;
      return SegmentDistanceSquared(p0, p1, shape.a, shape.b) <= reach * reach;
    }
    case ShapeKind::BOX: {
      // The capsule is the sphere swept from p0 to p1: it meets the box when the sphere does at
      // the start or anywhere along the sweep.
      const Vec3 gap = p0 - ClosestPoint(shape, p0);
      if (glm::dot(gap, gap) <= radius * radius) return true;
      const Vec3 span = p1 - p0;
      const float length = glm::length(span);
      if (length <= 1e-7f) return false;
      CastContact contact;
      return SweepBox(shape, p0, radius, span / length, length, contact);
    }
  }
  return false;
}

bool ShapeTests::Overlap(const WorldShape& a, const WorldShape& b) {
  if (a.kind == ShapeKind::SPHERE) return OverlapsCapsule(b, a.center, a.center, a.radius);
  if (a.kind == ShapeKind::CAPSULE) return OverlapsCapsule(b, a.a, a.b, a.radius);
  if (b.kind == ShapeKind::SPHERE) return OverlapsCapsule(a, b.center, b.center, b.radius);
  if (b.kind == ShapeKind::CAPSULE) return OverlapsCapsule(a, b.a, b.b, b.radius);
  return BoxBox(a, b);
}

}  // namespace engine
