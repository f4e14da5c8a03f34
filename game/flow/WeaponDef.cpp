/*
 * Registers the beam weapon's three tuning values, in seconds and metres, by name.
 */
#include "game/flow/WeaponDef.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(WeaponDef, void) {
  t.Field("cooldown", &WeaponDef::cooldown);
  t.Field("bulletCastRadius", &WeaponDef::bulletCastRadius);
  t.Field("maxDistRaycast", &WeaponDef::maxDistRaycast);
}
