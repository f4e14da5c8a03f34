/*
 * Registers the waypoint's radius with the type registry as "radius".
 */
#include "game/level/WaypointSafeZoneRadiusOverride.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(WaypointSafeZoneRadiusOverride, engine::Component) {
  t.Field("radius", &WaypointSafeZoneRadiusOverride::radius);
}
