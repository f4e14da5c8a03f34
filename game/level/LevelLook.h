#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

/// One look of the levels (a configuration asset): the sky, the light, the palette of the
/// level's surfaces and the props beside the walkway. Colours are sRGB.
class LevelLook : public engine::Asset {
 public:
  engine::Colour skyTop{0.36f, 0.62f, 0.95f, 1.0f};
  engine::Colour skyHorizon{0.86f, 0.93f, 1.0f, 1.0f};
  engine::Colour skyBottom{0.72f, 0.80f, 0.90f, 1.0f};
  engine::Colour lightColour{1.0f, 0.96f, 0.88f, 1.0f};
  engine::Colour ambientSky{0.56f, 0.63f, 0.78f, 1.0f};
  engine::Colour ambientGround{0.40f, 0.36f, 0.35f, 1.0f};
  /// Colours by LookSurface slot: the walkway, its kerbs, the low ground, the hills, …
  std::vector<engine::Colour> palette;
  /// Prop templates; a PropSpot stands the one of its variant.
  std::vector<engine::Ref<engine::Transform>> props;
};
