/*
 * Registers a look's colours, palette and props by name; surfaces and spots refer to the two lists
 * by index, so reordering entries changes what they get.
 */
#include "game/level/LevelLook.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(LevelLook, engine::Asset) {
  t.Field("skyTop", &LevelLook::skyTop);
  t.Field("skyHorizon", &LevelLook::skyHorizon);
  t.Field("skyBottom", &LevelLook::skyBottom);
  t.Field("lightColour", &LevelLook::lightColour);
  t.Field("ambientSky", &LevelLook::ambientSky);
  t.Field("ambientGround", &LevelLook::ambientGround);
  t.Field("palette", &LevelLook::palette);
  t.Field("props", &LevelLook::props);
}
