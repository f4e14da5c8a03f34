#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/math/Math.h"

namespace engine {

/// One key of a ColourGradient.
struct GradientKey {
  float time = 0.0f;  ///< 0–1
  Colour colour{1.0f};
};

/// Colour over 0–1: linear between keys sorted by time, clamped outside them; white with no
/// keys. Keys are sorted after loading.
struct ColourGradient {
  std::vector<GradientKey> keys;

  /// The colour at `t`. Allocates nothing.
  Colour Evaluate(float t) const;
  /// Sorts the keys by time.
  void OnAfterLoad();
};

}  // namespace engine
