/*
 * Evaluates a curve through sorted keys by cubic Hermite interpolation, holding the end values
 * outside their range. SetKeys does the sorting that Evaluate's binary search relies on.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<CurveKey> keys) {
  SetKeys(std::move(keys));
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) {
  return Curve({{0.0f, value, 0.0f, 0.0f}});
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
  // Stable, so keys sharing a time keep their given order; between the end keys, such a pair makes
  // a jump to the later one's value.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

float Curve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  // Written as a negation so that a NaN time also returns the first value.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (!(time < keys_.back().time)) return keys_.back().value;
  // First key after `time`; keys_.front().time < time < keys_.back().time, so both exist.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& a = *(next - 1);
  const CurveKey& b = *next;
  const float dt = b.time - a.time;
  if (!(dt > 0.0f)) return b.value;
  // An infinite tangent makes a step: the earlier value holds until the next key.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  const float s = (time - a.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  // Tangents are slopes per unit of time, hence the dt. Linear(0, 0, 2, 4) at time 1 gives 0 + 0.5
  // + 2 - 0.5 = 2.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace engine
