#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine::ui {
class Rect;
}

namespace Varn::LumoToolkit {

/// Keeps its UI element over the screen projection of a world point: once when it starts, and
/// every frame with keepAligned.
class UIAlignToWorldPosition : public engine::Component {
  ENGINE_TYPE(UIAlignToWorldPosition)

 public:
  engine::Vec3 targetPosition{0.0f};
  bool keepAligned = false;

  /// Aligns now.
  void AlignNow();

  void OnStart() override;
  void OnFrame() override;

 private:
  engine::Ref<engine::ui::Rect> rectTransform;
};

}  // namespace Varn::LumoToolkit
