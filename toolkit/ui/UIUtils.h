#pragma once

#include "engine/math/Math.h"

namespace engine {
class Transform;
namespace ui {
class Rect;
}
}  // namespace engine

namespace Varn::LumoToolkit {

/// Helpers between the world, game input and the UI.
class UIUtils {
 public:
  /// Moves `uiObjectToAlign` over the main camera's projection of `targetWorldPosition`; a point
  /// behind the camera leaves it where it is. Needs a canvas above the element.
  static void AlignToWorldPosition(engine::Vec3 targetWorldPosition,
                                   engine::ui::Rect& uiObjectToAlign);
  /// AlignToWorldPosition on `worldObject`'s world position.
  static void AlignToWorldObject(const engine::Transform& worldObject,
                                 engine::ui::Rect& uiObjectToAlign);
  /// Whether the UI under screen position `inputPos` (pixels from the bottom-left corner) holds,
  /// on a hit object itself, a button or a UIInputBlocker. Without a UI nothing blocks.
  static bool IsInputBlocked(engine::Vec2 inputPos);

  UIUtils() = delete;
};

}  // namespace Varn::LumoToolkit
