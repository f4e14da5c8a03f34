/*
 * Registers the fields of the saved achievement data under string names, both for the list of
 * states and for the entries within it.
 */
#include "toolkit/achievements/AchievementsData.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::Achievements::AchievementState, void) {
  using Varn::LumoToolkit::Achievements::AchievementState;
  t.Field("id", &AchievementState::id);
  t.Field("progress", &AchievementState::progress);
}

ENGINE_FIELDS(Varn::LumoToolkit::Achievements::AchievementsData, void) {
  t.Field("states", &Varn::LumoToolkit::Achievements::AchievementsData::states);
}
