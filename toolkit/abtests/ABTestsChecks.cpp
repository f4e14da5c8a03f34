// Content checks of the A/B-test set-up, run by `puffball --validate`: an override naming a
// cohort no player can be in silently never applies.

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/assets/ContentChecks.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"

namespace {

using Varn::LumoToolkit::ABTests::ABFeaturesController;
using Varn::LumoToolkit::ABTests::ToolkitABCohortProvider;

void CheckFeaturesController(const ABFeaturesController& controller, engine::CheckReport& report) {
  const auto* provider =
      dynamic_cast<const ToolkitABCohortProvider*>(controller.cohortProvider.TryGet());
  const auto* features = controller.def.TryGet();
  if (!provider || !provider->CohortsDef() || !features) return;
  const std::vector<std::string> known =
      ToolkitABCohortProvider::GetAvailableCohorts(*provider->CohortsDef());
  for (std::size_t f = 0; f < features->features.size(); ++f) {
    const auto& feature = features->features[f];
    for (std::size_t m = 0; m < feature.modifierCohort.size(); ++m) {
      const std::string& cohort = feature.modifierCohort[m].cohort;
      // The empty cohort is what players get when no cohort is drawn.
      if (cohort.empty() || std::find(known.begin(), known.end(), cohort) != known.end()) continue;
      report.Add("/def", fmt::format("feature '{}' (features/{}/modifierCohort/{}) names the "
                                     "cohort '{}', which is not one of {}",
                                     feature.id, f, m, cohort, fmt::join(known, ", ")));
    }
  }
}

const bool kFeaturesChecked =
    engine::ContentChecks::Add<ABFeaturesController>(CheckFeaturesController);

}  // namespace
