#pragma once

#include <optional>
#include <string>
#include <unordered_map>

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "toolkit/abtests/ABFeaturesDef.h"
#include "toolkit/abtests/IABCohortProvider.h"
#include "toolkit/utils/UniqueInstance.h"

namespace Varn::LumoToolkit::ABTests {

/// Answers whether a feature is on for this player: its default, unless an override names the
/// player's cohort. Answers are cached until ClearCache; a cohort change alone keeps them.
class ABFeaturesController : public UniqueInstance<ABFeaturesController> {
  ENGINE_TYPE(ABFeaturesController)

 public:
  /// Where the player's cohort comes from.
  engine::Ref<IABCohortProvider> cohortProvider;
  /// The features; missing, or a feature missing from it: off.
  engine::Ref<ABFeaturesDef> def;

  /// The feature's state for this player; with `useCache` false it is worked out afresh and
  /// the cache is left as it is.
  bool IsFeatureActive(const std::string& id, bool useCache = true);
  /// Forgets every cached answer.
  void ClearCache() { features.clear(); }

 protected:
  std::optional<bool> GetCachedValue(const std::string& id) const;
  void CacheValue(const std::string& id, bool value) { features[id] = value; }
  bool CheckFeatureActiveInternal(const std::string& id);
  bool CohortIs(const std::string& value);

 private:
  std::unordered_map<std::string, bool> features;
};

}  // namespace Varn::LumoToolkit::ABTests
