#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "toolkit/achievements/AchievementState.h"

namespace Varn::LumoToolkit::Achievements {

/// Saved achievement progress, one state per achievement.
struct AchievementsData {
  ENGINE_TYPE(AchievementsData)

  std::vector<AchievementState> states;
};

}  // namespace Varn::LumoToolkit::Achievements
