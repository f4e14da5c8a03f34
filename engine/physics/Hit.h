#pragma once

#include "engine/math/Math.h"

namespace engine {

class Collider;

/// One collider touched by a cast.
struct Hit {
  /// The collider touched; stays valid while it is in the world (not past its removal).
  Collider* collider = nullptr;
  /// World point of the collider's surface touched, metres.
  Vec3 point{0.0f};
  /// Unit surface normal at `point`, facing the cast.
  Vec3 normal{0.0f};
  /// Metres travelled along the cast before touching; 0 when touching at the start.
  float distance = 0.0f;
};

/// Whether a query reports trigger colliders.
enum class QueryTriggers { INCLUDE, IGNORE };

}  // namespace engine
