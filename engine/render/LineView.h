#pragma once

#include <span>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

/// Draws a straight glowing band between two world points, turned to face the eye and soft
/// across its width: beams, tracers. Hidden by what stands in front of it, never hiding
/// anything itself.
class LineView final : public Component {
  ENGINE_TYPE(LineView)

 public:
  /// Width across the band, metres.
  float width = 0.05f;
  /// sRGB colour; alpha is its opacity.
  Colour colour{1.0f, 1.0f, 1.0f, 1.0f};
  /// Brightness multiplier of the colour (above 1 for a glow that outshines pale ground).
  float intensity = 1.0f;
  /// Added to what is behind it (light) instead of blended over it (paint).
  bool additive = true;

  /// Places the band from `from` to `to`, world metres.
  void SetPoints(Vec3 from, Vec3 to) {
    from_ = from;
    to_ = to;
  }
  Vec3 From() const { return from_; }
  Vec3 To() const { return to_; }

  /// Every enabled view of every running scene, in the order they were enabled.
  static std::span<LineView* const> AllEnabled();

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  Vec3 from_{0.0f};
  Vec3 to_{0.0f};
};

}  // namespace engine
