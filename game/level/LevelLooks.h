#pragma once

#include <cstdint>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
class Light;
class SceneObject;
}  // namespace engine

class CoreController;
class LevelLook;

/// Dresses each level in its look when it is warmed up: `levelsPerLook` levels in a row share
/// one, and the looks come round again after the last. The look sets the camera's sky and the
/// light, paints every LookSurface of the level and of `scenery`, and stands its props at the
/// level's PropSpots.
class LevelLooks : public engine::Component {
  ENGINE_TYPE(LevelLooks)

 public:
  engine::Ref<CoreController> core;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::Light> light;
  /// Painted surfaces outside the level (the low ground, the hills); may be empty.
  std::vector<engine::Ref<engine::SceneObject>> scenery;
  std::vector<engine::Ref<LevelLook>> looks;
  /// Levels that share a look, 1 or more.
  int levelsPerLook = 10;

  /// The look of level `levelIdx` (0-based); null without looks.
  const LevelLook* LookOf(std::int64_t levelIdx) const;
  /// Dresses the level the core controller has warmed up.
  void Apply();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  engine::ListenerId warmup = 0;
  bool listening = false;
};
