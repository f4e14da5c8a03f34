/*
 * Maps a level index to its definition by adding up the level counts, and registers the tuning
 * fields.
 */
#include "game/flow/CoreDef.h"

#include "engine/assets/TypeRegistry.h"
#include "game/level/Section.h"

const LevelDef& CoreDef::GetLevel(std::int64_t index) const {
  const LevelDef* candidate = nullptr;
  std::int64_t sum = 0;
  for (const LevelDef& level : levels) {
    // With counts 3 and 2, index 2 stops at sum 3 and keeps the first definition; index 3 is not
    // below 3, so it takes the second. A definition with count 0 is passed over unless it is the
    // last.
    if (index < sum) break;
    candidate = &level;
    sum += level.levelCount;
  }
  return candidate ? *candidate : levels.at(0);
}

ENGINE_FIELDS(CoreDef, engine::Asset) {
  t.Field("player", &CoreDef::player);
  t.Field("weaponDef", &CoreDef::weaponDef);
  t.Field("targetDef", &CoreDef::targetDef);
  t.Field("sectionEndingDuration", &CoreDef::sectionEndingDuration);
  t.Field("sectionTransitionDuration", &CoreDef::sectionTransitionDuration);
  t.Field("currencies", &CoreDef::currencies);
  t.Field("sectionDelta", &CoreDef::sectionDelta);
  t.Field("replaySameLevelsAfterGameOver", &CoreDef::replaySameLevelsAfterGameOver);
  t.Field("removePreviousSectionsForNextGame", &CoreDef::removePreviousSectionsForNextGame);
  t.Field("levels", &CoreDef::levels);
  t.Field("initialSection", &CoreDef::initialSection);
  t.Field("finalSection", &CoreDef::finalSection);
  t.Field("sections", &CoreDef::sections);
  t.Field("showHumanHand", &CoreDef::showHumanHand);
}
