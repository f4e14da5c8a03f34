#pragma once

#include <string>
#include <vector>

#include "engine/assets/EngineType.h"
#include "toolkit/abtests/ABCohortDef.h"

namespace Varn::LumoToolkit::ABTests {

/// A feature that can be switched per cohort.
struct ABFeature {
  ENGINE_TYPE(ABFeature)

  /// The feature's key, matched exactly (case-sensitive).
  std::string id;
  /// State for players whose cohort has no override.
  bool defaultOn = false;
  /// Overrides by cohort; when several name the player's cohort, the last one wins.
  std::vector<ABCohortDef> modifierCohort;
};

}  // namespace Varn::LumoToolkit::ABTests
