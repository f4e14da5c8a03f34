#pragma once

#include <string>

#include "engine/assets/EngineType.h"

namespace Varn::LumoToolkit::Achievements {

/// The progress of one achievement.
struct AchievementState {
  ENGINE_TYPE(AchievementState)

  /// The achievement's key.
  std::string id;
  int progress = 0;
};

}  // namespace Varn::LumoToolkit::Achievements
