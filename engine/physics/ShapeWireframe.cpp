/*
 * Turns a shape already placed in the world into line segments and hands them to the debug drawer.
 * Curves go through one arc helper that approximates them with chords, while box edges and capsule
 * sides are single lines. A capsule's circles, sides and caps share one frame of perpendicular
 * unit vectors built from its segment, so their ends meet.
 */
#include "engine/physics/ShapeWireframe.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/physics/PhysicsDebugDraw.h"

namespace engine {
namespace {

constexpr int kCircleSegments = 24;
constexpr float kPi = 3.14159265f;

// Arc of radius r about `centre` in the plane of unit vectors x and y, angles in radians.
void Arc(PhysicsDebugDraw& draw, Colour colour, Vec3 centre, Vec3 x, Vec3 y, float r, float from,
         float to) {
  // A full turn gives 24 chords of 15 degrees and a half turn 12; the minimum of 2 keeps a tiny
  // arc bent and the division below away from zero.
  const int segments = std::max(2, static_cast<int>(kCircleSegments * (to - from) / (2.0f * kPi)));
  Vec3 previous = centre + r * (std::cos(from) * x + std::sin(from) * y);
  for (int i = 1; i <= segments; ++i) {
    const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    const Vec3 next = centre + r * (std::cos(angle) * x + std::sin(angle) * y);
    draw.Line(previous, next, colour);
    previous = next;
  }
}

// Two unit vectors perpendicular to unit `u` and to each other.
void Perpendiculars(Vec3 u, Vec3& v, Vec3& w) {
  // Crossing u with a nearly parallel axis would give an almost null vector to normalise, so a u
  // close to the Y axis is crossed with X instead.
  const Vec3 helper = std::abs(u.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  v = glm::normalize(glm::cross(u, helper));
  w = glm::cross(u, v);
}

}  // namespace

void ShapeWireframe::Draw(const WorldShape& shape, Colour colour, PhysicsDebugDraw& draw) {
  switch (shape.kind) {
    case ShapeKind::SPHERE: {
      const Vec3 c = shape.center;
      Arc(draw, colour, c, Vec3(1, 0, 0), Vec3(0, 1, 0), shape.radius, 0.0f, 2.0f * kPi);
      Arc(draw, colour, c, Vec3(0, 1, 0), Vec3(0, 0, 1), shape.radius, 0.0f, 2.0f * kPi);
      Arc(draw, colour, c, Vec3(0, 0, 1), Vec3(1, 0, 0), shape.radius, 0.0f, 2.0f * kPi);
      break;
    }
    case ShapeKind::CAPSULE: {
      const Vec3 span = shape.b - shape.a;
      const float length = glm::length(span);
      // When both ends coincide there is no direction to normalise; any unit vector serves, and
      // the caps then close into a sphere.
      const Vec3 u = length > 1e-6f ? span / length : Vec3(0, 1, 0);
      Vec3 v;
      Vec3 w;
      Perpendiculars(u, v, w);
      const float r = shape.radius;
      Arc(draw, colour, shape.a, v, w, r, 0.0f, 2.0f * kPi);
      Arc(draw, colour, shape.b, v, w, r, 0.0f, 2.0f * kPi);
      for (const Vec3& side : {v, -v, w, -w})
        draw.Line(shape.a + side * r, shape.b + side * r, colour);
      // From 0 to pi the arc runs from v over u to -v, so this cap bulges away from a; the caps at
      // a use -u to bulge the other way.
      Arc(draw, colour, shape.b, v, u, r, 0.0f, kPi);
      Arc(draw, colour, shape.b, w, u, r, 0.0f, kPi);
      Arc(draw, colour, shape.a, v, -u, r, 0.0f, kPi);
      Arc(draw, colour, shape.a, w, -u, r, 0.0f, kPi);
      break;
    }
    case ShapeKind::BOX: {
      const Vec3 h = shape.halfExtents;
      auto corner = [&](int bits) {
        const Vec3 local(bits & 1 ? h.x : -h.x, bits & 2 ? h.y : -h.y, bits & 4 ? h.z : -h.z);
        return shape.center + shape.axes * local;
      };
      // Each edge joins two corners that differ in one bit.
      for (int bits = 0; bits < 8; ++bits)
        for (int axis = 0; axis < 3; ++axis)
          if (!(bits & (1 << axis))) draw.Line(corner(bits), corner(bits | (1 << axis)), colour);
      break;
    }
  }
}

}  // namespace engine
