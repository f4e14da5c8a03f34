#pragma once

#include "engine/core/Component.h"

/// Gives one waypoint its own safe-zone radius in place of the rig's tuning value.
class WaypointSafeZoneRadiusOverride : public engine::Component {
 public:
  /// Metres.
  float radius = 0.0f;
};
