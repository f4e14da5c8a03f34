#pragma once

#include <string>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit::ABTests {

/// Where the player's A/B cohort comes from.
class IABCohortProvider : public engine::Component {
 public:
  /// The player's cohort; the empty string when it is not known.
  virtual std::string GetPlayerCohort() = 0;
  /// Every cohort a player can be in.
  virtual std::vector<std::string> GetAvailableCohorts() = 0;
};

}  // namespace Varn::LumoToolkit::ABTests
