#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace engine {

/// Beside a Camera: characters (skinned meshes) on the named layers fade out as they come
/// near the eye, so a body floating past the lens never fills the view. Drawn as a fine
/// dither, so the fade needs no sorting.
class NearFade final : public Component {
  ENGINE_TYPE(NearFade)

 public:
  /// Metres from the eye where the fade begins (fully shown beyond it). A body floating up
  /// from a kill 2 to 3 m away already shows through.
  float start = 3.0f;
  /// Metres from the eye where the surface is gone (below start).
  float end = 1.5f;
  /// Names of the layers whose characters fade; an unknown name adds nothing.
  std::vector<std::string> layers;

  /// The layers' bits, looked up once.
  std::uint32_t LayerMask() const;

  void OnEdited() override { resolved_ = false; }

 private:
  mutable std::uint32_t mask_ = 0;
  mutable bool resolved_ = false;
};

}  // namespace engine
