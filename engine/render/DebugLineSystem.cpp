/*
 * Gathers coloured line segments as consecutive pairs of points for one frame. Collect empties the
 * list and invokes onCollect, whose listeners call Line, Sphere or Path; the last two break their
 * shapes into Line calls, so the size limit is enforced in one place.
 */
#include "engine/render/DebugLineSystem.h"

#include <cmath>

namespace engine {

DebugLineSystem::DebugLineSystem(Runtime& runtime) {
  (void)runtime;
  points_.reserve(8192);
}

void DebugLineSystem::Line(Vec3 from, Vec3 to, Colour colour) {
  // Tests for room for both ends, so a line is dropped whole and the list keeps an even count.
  if (points_.size() + 2 > kMaxPoints) return;
  points_.push_back({from, colour});
  points_.push_back({to, colour});
}

void DebugLineSystem::Sphere(Vec3 center, float radius, Colour colour) {
  constexpr int kSegments = 32;
  // Latitude rings read as a sphere where three circles alone read as a gyroscope.
  for (const float latitude : {-0.866f, -0.5f, 0.5f, 0.866f}) {
    // The ring's radius at that height by Pythagoras: latitude 0.5 gives about 0.866 of the
    // sphere's radius.
    const float ring = radius * std::sqrt(1.0f - latitude * latitude);
    Vec3 previous{};
    // Runs one step past the last segment to return to the starting angle and close the ring; 33
    // points make 32 lines.
    for (int i = 0; i <= kSegments; ++i) {
      const float a = static_cast<float>(i) / kSegments * 6.2831853f;
      const Vec3 p = center + Vec3(std::cos(a) * ring, latitude * radius, std::sin(a) * ring);
      if (i > 0) Line(previous, p, colour);
      previous = p;
    }
  }
  // Adds one full circle in each of the xy, xz and yz planes.
  for (int axis = 0; axis < 3; ++axis) {
    Vec3 previous{};
    for (int i = 0; i <= kSegments; ++i) {
      const float a = static_cast<float>(i) / kSegments * 6.2831853f;
      const float c = std::cos(a) * radius;
      const float s = std::sin(a) * radius;
      const Vec3 p = center + (axis == 0   ? Vec3(c, s, 0)
                               : axis == 1 ? Vec3(c, 0, s)
                                           : Vec3(0, c, s));
      if (i > 0) Line(previous, p, colour);
      previous = p;
    }
  }
}

void DebugLineSystem::Path(std::span<const Vec3> points, Colour colour) {
  // Starting at 1 means an empty or single-point path draws nothing.
  for (std::size_t i = 1; i < points.size(); ++i) Line(points[i - 1], points[i], colour);
}

void DebugLineSystem::Collect() {
  points_.clear();
  onCollect.Invoke(*this);
}

}  // namespace engine
