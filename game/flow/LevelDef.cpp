/*
 * Registers a level definition's counts, difficulty pools and forced sections under the names
 * given here, without a base type.
 */
#include "game/flow/LevelDef.h"

#include "engine/assets/TypeRegistry.h"
#include "game/level/Section.h"

ENGINE_FIELDS(LevelDef, void) {
  t.Field("levelCount", &LevelDef::levelCount);
  t.Field("sectionCount", &LevelDef::sectionCount);
  t.Field("randomDiffPool", &LevelDef::randomDiffPool);
  t.Field("randomDiffPoolAlt", &LevelDef::randomDiffPoolAlt);
  t.Field("forcedSections", &LevelDef::forcedSections);
}
