#pragma once

#include "engine/math/Math.h"

namespace engine {

/// Where a touch is in its life, as seen by one frame.
enum class TouchPhase {
  /// The finger went down this frame.
  BEGAN,
  /// The finger moved this frame.
  MOVED,
  /// The finger is down and did not move this frame.
  STATIONARY,
  /// The finger left the screen this frame; the touch is gone next frame.
  ENDED,
  /// The system took the touch away this frame; the touch is gone next frame.
  CANCELED,
};

/// One finger on the screen during one frame.
struct Touch {
  /// Stable for the touch's life; may be reused by a later touch.
  int fingerId = 0;
  /// Screen pixels from the bottom-left corner.
  Vec2 position{0.0f};
  /// Pixels moved since the previous frame; zero in the frame it began.
  Vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::BEGAN;
};

}  // namespace engine
