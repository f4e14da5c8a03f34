/*
 * Evaluates a colour gradient by finding the pair of keys around a time and mixing them, which
 * relies on OnAfterLoad having sorted the keys.
 */
#include "engine/anim/ColourGradient.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

namespace engine {

Colour ColourGradient::Evaluate(float t) const {
  if (keys.empty()) return Colour(1.0f);
  if (t <= keys.front().time) return keys.front().colour;
  if (t >= keys.back().time) return keys.back().colour;
  for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
    const GradientKey& a = keys[i];
    const GradientKey& b = keys[i + 1];
    // Stops at the first segment ending at or after t: with keys at 0, 0.5 and 1, t = 0.75 mixes
    // the last two equally.
    if (t > b.time) continue;
    const float span = b.time - a.time;
    return span > 0.0f ? glm::mix(a.colour, b.colour, (t - a.time) / span) : b.colour;
  }
  return keys.back().colour;
}

// The stable sort keeps authored order for equal times, which decides the two sides of a hard
// colour step.
void ColourGradient::OnAfterLoad() {
  std::stable_sort(keys.begin(), keys.end(),
                   [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
}

}  // namespace engine

ENGINE_FIELDS(engine::GradientKey, void) {
  t.Field("time", &engine::GradientKey::time);
  t.Field("colour", &engine::GradientKey::colour);
}

ENGINE_FIELDS(engine::ColourGradient, void) {
  t.Field("keys", &engine::ColourGradient::keys);
}
