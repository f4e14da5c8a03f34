#pragma once

#include "engine/core/Component.h"

namespace engine {

/// How the renderer blends the Particles on the same object: over what is behind them
/// (alpha, sorted far to near) or added to it (additive: glows, sparks, beams).
class ParticleLook final : public Component {
 public:
  bool additive = false;
};

}  // namespace engine
