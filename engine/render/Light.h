#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

/// The scene's one directional light, shining along its object's forward, with the ambient
/// light of the sky above and the ground below. Colours are sRGB.
class Light final : public Component {
 public:
  Colour colour{1.0f, 0.96f, 0.88f, 1.0f};
  /// Multiplies the colour; 0 turns the light off.
  float intensity = 0.95f;
  /// Ambient light on surfaces facing up and facing down (hemispheric ambient).
  Colour ambientSky{0.56f, 0.63f, 0.78f, 1.0f};
  Colour ambientGround{0.40f, 0.36f, 0.35f, 1.0f};
  /// How dark full shadow is, 0 none to 1 black.
  float shadowStrength = 0.65f;
  /// Metres from the camera that the shadow map covers.
  float shadowDistance = 45.0f;

  /// The first enabled light of the current runtime's scene, or null.
  static Light* Main();
  /// The direction the light travels, unit length.
  Vec3 Direction() const;

  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace engine
