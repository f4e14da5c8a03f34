#pragma once

#include "engine/math/Math.h"

namespace engine {

/// How a surface is lit. Colours are authored in sRGB; lighting runs in linear space.
struct Material {
  /// Surface colour (sRGB; alpha is ignored: surfaces are opaque).
  Colour baseColour{1.0f, 1.0f, 1.0f, 1.0f};
  /// Multiplies the base colour by the mesh's vertex colours when it has them.
  bool vertexColour = true;
  /// 0 matte to 1 glossy: the size and strength of a soft highlight.
  float smoothness = 0.2f;
  /// Drawn in its base colour, without light, shadow or fog.
  bool unlit = false;
  /// Strength of a light rim along the silhouette (characters), 0–1.
  float rim = 0.0f;

  bool operator==(const Material&) const = default;
};

}  // namespace engine
