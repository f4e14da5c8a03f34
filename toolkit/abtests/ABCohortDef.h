#pragma once

#include <string>

#include "engine/assets/EngineType.h"

namespace Varn::LumoToolkit::ABTests {

/// A feature's state for the players of one cohort.
struct ABCohortDef {
  ENGINE_TYPE(ABCohortDef)

  /// The cohort's name, matched exactly.
  std::string cohort;
  /// Whether the feature is on for that cohort.
  bool onModifier = true;
};

}  // namespace Varn::LumoToolkit::ABTests
