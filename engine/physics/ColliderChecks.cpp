// Content checks of colliders, run by `puffball --validate`: a size of 0 or less cannot make a
// shape; in play it is replaced by a tiny one with a warning, so the collider is all but gone.

#include <fmt/format.h>

#include "engine/assets/ContentChecks.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

constexpr const char* kRule = "a collider's sizes must be above 0";

void CheckSize(float value, const char* pointer, const char* what, CheckReport& report) {
  if (value > 0.0f) return;
  report.Add(pointer, fmt::format("{} is {}: {}", what, value, kRule));
}

void CheckBox(const BoxCollider& box, CheckReport& report) {
  const Vec3 size = box.Size();
  for (int axis = 0; axis < 3; ++axis)
    if (!(size[axis] > 0.0f))
      report.Add(fmt::format("/size/{}", axis), fmt::format("a box collider's size is {} on {}: {}",
                                                            size[axis], "xyz"[axis], kRule));
}

const bool kBoxChecked = ContentChecks::Add<BoxCollider>(CheckBox);
const bool kSphereChecked =
    ContentChecks::Add<SphereCollider>([](const SphereCollider& sphere, CheckReport& report) {
      CheckSize(sphere.Radius(), "/radius", "a sphere collider's radius", report);
    });
const bool kCapsuleChecked =
    ContentChecks::Add<CapsuleCollider>([](const CapsuleCollider& capsule, CheckReport& report) {
      CheckSize(capsule.Radius(), "/radius", "a capsule collider's radius", report);
      CheckSize(capsule.Height(), "/height", "a capsule collider's height", report);
    });

}  // namespace
}  // namespace engine
