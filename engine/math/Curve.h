#pragma once

#include <vector>

namespace engine {

/// One key of a Curve: a value at a time, with the slopes (value per unit of time) it leaves
/// and arrives with.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   ///< slope arriving at the key
  float outTangent = 0.0f;  ///< slope leaving the key

  bool operator==(const CurveKey&) const = default;
};

/// A float over time: cubic Hermite between keys, clamped to the end keys' values outside
/// them. An infinite tangent holds the earlier key's value up to the next key (a step).
class Curve {
 public:
  Curve() = default;
  /// Keys in any order; they are sorted by time (stable for equal times).
  explicit Curve(std::vector<CurveKey> keys);

  /// A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  /// A constant value.
  static Curve Constant(float value);

  /// The value at `time`; 0 with no keys. Allocates nothing.
  float Evaluate(float time) const;

  const std::vector<CurveKey>& Keys() const { return keys_; }
  /// Replaces every key; sorted as in the constructor.
  void SetKeys(std::vector<CurveKey> keys);
  int KeyCount() const { return static_cast<int>(keys_.size()); }

  bool operator==(const Curve&) const = default;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
