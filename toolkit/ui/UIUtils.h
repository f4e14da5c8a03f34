#pragma once

#include "engine/math/Math.h"

namespace Varn::LumoToolkit {

/// Helpers between game input and the UI.
class UIUtils {
 public:
  /// Whether the UI under screen position `inputPos` (pixels from the bottom-left corner) holds a
  /// button or an element marked as blocking game input. Without a UI layer nothing blocks.
  static bool IsInputBlocked(engine::Vec2 inputPos);

  UIUtils() = delete;
};

}  // namespace Varn::LumoToolkit
