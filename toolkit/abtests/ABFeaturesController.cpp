/*
 * Works out whether a feature is on by finding it in the definition asset and applying the
 * overrides that match the player's cohort. Answers go through a cache keyed by feature id, unless
 * the caller opts out.
 */
#include "toolkit/abtests/ABFeaturesController.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace Varn::LumoToolkit::ABTests {

bool ABFeaturesController::IsFeatureActive(const std::string& id, bool useCache) {
  if (!useCache) return CheckFeatureActiveInternal(id);
  if (const std::optional<bool> cached = GetCachedValue(id)) return *cached;
  const bool value = CheckFeatureActiveInternal(id);
  // An off answer caused by a missing definition or an unknown id is cached too, and lasts until
  // ClearCache.
  CacheValue(id, value);
  return value;
}

// The optional keeps a cached false apart from an id that was never asked for.
std::optional<bool> ABFeaturesController::GetCachedValue(const std::string& id) const {
  const auto it = features.find(id);
  if (it == features.end()) return std::nullopt;
  return it->second;
}

bool ABFeaturesController::CheckFeatureActiveInternal(const std::string& id) {
  const ABFeaturesDef* features = def.TryGet();
  if (!features) return false;
  const auto& list = features->features;
  const auto feature =
      std::find_if(list.begin(), list.end(), [&](const ABFeature& f) { return f.id == id; });
  if (feature == list.end()) return false;
  bool state = feature->defaultOn;
  // There is no early exit, so later matches overwrite earlier ones: true followed by false for
  // the same cohort ends as false.
  for (const ABCohortDef& entry : feature->modifierCohort)
    if (CohortIs(entry.cohort)) state = entry.onModifier;
  return state;
}

bool ABFeaturesController::CohortIs(const std::string& value) {
  IABCohortProvider* provider = cohortProvider.TryGet();
  if (!provider) {
    engine::Log::Error("ABFeaturesController has no cohortProvider", this);
    return false;
  }
  // This query can make the provider draw and save a cohort; a feature without overrides never
  // gets here.
  return provider->GetPlayerCohort() == value;
}

}  // namespace Varn::LumoToolkit::ABTests

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::ABFeaturesController, engine::Component) {
  using Varn::LumoToolkit::ABTests::ABFeaturesController;
  t.Field("cohortProvider", &ABFeaturesController::cohortProvider);
  t.Field("def", &ABFeaturesController::def);
}
