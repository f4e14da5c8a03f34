/*
 * Registers the rig's tuning under string names; the strings stand apart from the C++ members, so
 * renaming a member leaves its registered name unchanged until the string is edited as well.
 */
#include "game/flow/PlayerDef.h"

#include "engine/assets/TypeRegistry.h"
#include "game/player/Player.h"

ENGINE_FIELDS(PlayerDef, void) {
  t.Field("prefab", &PlayerDef::prefab);
  t.Field("startY", &PlayerDef::startY);
  t.Field("aimSensibility", &PlayerDef::aimSensibility);
  t.Field("playerNearZoneRadius", &PlayerDef::playerNearZoneRadius);
  t.Field("playerMoveSpeed", &PlayerDef::playerMoveSpeed);
  t.Field("moveRotationSpeed", &PlayerDef::moveRotationSpeed);
  t.Field("playerTransJumpYMax", &PlayerDef::playerTransJumpYMax);
  t.Field("playerNormalJumpYMax", &PlayerDef::playerNormalJumpYMax);
  t.Field("playerJumpYCurve", &PlayerDef::playerJumpYCurve);
}
