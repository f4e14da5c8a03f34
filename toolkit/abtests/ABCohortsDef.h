#pragma once

#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"

namespace Varn::LumoToolkit::ABTests {

/// The test cohorts a player can be drawn into, after the control cohort.
class ABCohortsDef : public engine::Asset {
  ENGINE_TYPE(ABCohortsDef)

 public:
  /// Chance of each cohort, the control cohort included, 0–1. Chances adding up to less than
  /// 1 leave the rest to the empty cohort; beyond 1 the last cohorts are never drawn.
  float cohortPercentageChance = 0.0f;
  /// Test cohort names, in draw order after the control cohort.
  std::vector<std::string> cohorts;
};

}  // namespace Varn::LumoToolkit::ABTests
