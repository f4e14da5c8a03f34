/*
 * Registers the marker's variant number, the only data it declares.
 */
#include "game/level/PropSpot.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(PropSpot, engine::Component) {
  t.Field("variant", &PropSpot::variant);
}
