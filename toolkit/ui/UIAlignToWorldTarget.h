#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Transform;
namespace ui {
class Rect;
}
}  // namespace engine

namespace Varn::LumoToolkit {

/// Keeps its UI element over the screen projection of a scene object: once when it starts, and
/// every frame with keepAligned.
class UIAlignToWorldTarget : public engine::Component {
  ENGINE_TYPE(UIAlignToWorldTarget)

 public:
  /// May be empty: nothing is aligned then.
  engine::Ref<engine::Transform> target;
  bool keepAligned = false;

  void OnStart() override;
  void OnFrame() override;

 private:
  void Align();

  engine::Ref<engine::ui::Rect> rectTransform;
};

}  // namespace Varn::LumoToolkit
