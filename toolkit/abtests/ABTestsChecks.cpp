// Content checks of the A/B-test set-up, run by `puffball --validate`: an override naming a
// cohort no player can be in silently never applies, and a chance outside 0 to 1 draws every
// player into the control cohort (above 1) or into none (below 0).

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentChecks.h"
#include "toolkit/abtests/ABCohortsDef.h"
#include "toolkit/abtests/ABFeaturesController.h"
#include "toolkit/abtests/ABFeaturesDef.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"

namespace {

using Varn::LumoToolkit::ABTests::ABCohortsDef;
using Varn::LumoToolkit::ABTests::ABFeaturesController;
using Varn::LumoToolkit::ABTests::ABFeaturesDef;
using Varn::LumoToolkit::ABTests::ToolkitABCohortProvider;

// The cohorts a controller's features meet: those of its toolkit provider, or null when it has
// none to compare with.
const ABCohortsDef* WiredCohorts(const ABFeaturesController& controller) {
  const auto* provider =
      dynamic_cast<const ToolkitABCohortProvider*>(controller.cohortProvider.TryGet());
  return provider && controller.def ? provider->CohortsDef() : nullptr;
}

// Reports every override of `features` naming a cohort outside `known`, at `pointer` (the
// features asset's own pointers when empty, else the controller's field with the place named).
void CheckOverrides(const ABFeaturesDef& features, const std::vector<std::string>& known,
                    const char* pointer, engine::CheckReport& report) {
  for (std::size_t f = 0; f < features.features.size(); ++f) {
    const auto& feature = features.features[f];
    for (std::size_t m = 0; m < feature.modifierCohort.size(); ++m) {
      const std::string& cohort = feature.modifierCohort[m].cohort;
      // The empty cohort is what players get when no cohort is drawn.
      if (cohort.empty() || std::find(known.begin(), known.end(), cohort) != known.end()) continue;
      if (*pointer == '\0')
        report.Add(fmt::format("/features/{}/modifierCohort/{}/cohort", f, m),
                   fmt::format("feature '{}' names the cohort '{}', which is not one of {}",
                               feature.id, cohort, fmt::join(known, ", ")));
      else
        report.Add(pointer, fmt::format("feature '{}' (features/{}/modifierCohort/{}) names the "
                                        "cohort '{}', which is not one of {}",
                                        feature.id, f, m, cohort, fmt::join(known, ", ")));
    }
  }
}

void CheckFeaturesController(const ABFeaturesController& controller, engine::CheckReport& report) {
  const ABCohortsDef* cohorts = WiredCohorts(controller);
  if (!cohorts) return;
  CheckOverrides(*controller.def, ToolkitABCohortProvider::GetAvailableCohorts(*cohorts), "/def",
                 report);
}

// A features asset no controller compares with its provider's cohorts: its overrides must name
// cohorts that some cohorts asset of the content draws.
void CheckFeaturesDef(const ABFeaturesDef& features, engine::CheckReport& report) {
  std::vector<std::string> known = {std::string(ToolkitABCohortProvider::ControlCohortName)};
  for (const auto& location : report.Database().Locations()) {
    const engine::Object* object = location.object.TryGet();
    if (const auto* controller = dynamic_cast<const ABFeaturesController*>(object))
      if (controller->def.TryGet() == &features && WiredCohorts(*controller)) return;
    if (const auto* cohorts = dynamic_cast<const ABCohortsDef*>(object))
      for (const std::string& cohort : cohorts->cohorts)
        if (std::find(known.begin(), known.end(), cohort) == known.end()) known.push_back(cohort);
  }
  CheckOverrides(features, known, "", report);
}

void CheckCohortsDef(const ABCohortsDef& cohorts, engine::CheckReport& report) {
  const float chance = cohorts.cohortPercentageChance;
  if (chance >= 0.0f && chance <= 1.0f) return;
  report.Add("/cohortPercentageChance",
             fmt::format("{} is outside 0 to 1: it is the fraction of the players each cohort "
                         "gets (0.25 for a quarter)",
                         chance));
}

const bool kFeaturesChecked =
    engine::ContentChecks::Add<ABFeaturesController>(CheckFeaturesController);
const bool kFeaturesDefChecked = engine::ContentChecks::Add<ABFeaturesDef>(CheckFeaturesDef);
const bool kCohortsChecked = engine::ContentChecks::Add<ABCohortsDef>(CheckCohortsDef);

}  // namespace
