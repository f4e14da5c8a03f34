#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "toolkit/abtests/ABFeature.h"

namespace Varn::LumoToolkit::ABTests {

/// The features that A/B tests switch, with their defaults and per-cohort overrides.
class ABFeaturesDef : public engine::Asset {
  ENGINE_TYPE(ABFeaturesDef)

 public:
  std::vector<ABFeature> features;
};

}  // namespace Varn::LumoToolkit::ABTests
