/*
 * Finds the player's cohort in memory, then through the load callback, and last by a weighted draw
 * that is passed to the save callback. Setup has to supply both callbacks first; without them the
 * queries log an error and no cohort is kept.
 */
#include "toolkit/abtests/ToolkitABCohortProvider.h"

#include "engine/assets/TypeRegistry.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/math/Random.h"

namespace Varn::LumoToolkit::ABTests {

void ToolkitABCohortProvider::Setup(GetSavedCohort getSaved, SaveCohort save) {
  getSavedCohortDelegate = std::move(getSaved);
  saveCohortDelegate = std::move(save);
  // Clearing the cohort in memory makes the next query read through the new callback.
  currentCohort.reset();
}

std::string ToolkitABCohortProvider::GetPlayerCohort() {
  if (currentCohort) return *currentCohort;
  if (!getSavedCohortDelegate) {
    engine::Log::Error(
        "Please call setup of ToolkitABCohortProvider with a valid getSavedCohortDelegate", this);
    return {};
  }
  currentCohort = getSavedCohortDelegate();
  engine::Log::Info(fmt::format("Saved cohort was : {0}", currentCohort.value_or("")), this);
  // A saved empty string counts as no cohort, just like nullopt, and leads to a draw.
  if (!currentCohort || currentCohort->empty()) {
    const ABCohortsDef* def = cohortsDef.TryGet();
    if (!def) {
      // Nothing to draw from: the player stays in the empty cohort, so every feature takes
      // its default, and the draw is tried again at the next start.
      engine::Log::Error("ToolkitABCohortProvider has no cohortsDef to draw a cohort from", this);
      return currentCohort.value_or("");
    }
    SetCurrentCohort(DrawRandomCohort(engine::Random::Generator(), *def));
  }
  // A failed save leaves an unsaved (none) cohort out of memory: the next query reads again.
  return currentCohort.value_or("");
}

void ToolkitABCohortProvider::SetCurrentCohort(const std::string& cohort) {
  // Checked before anything is assigned, so without a save callback the cohort in memory stays as
  // it was.
  if (!saveCohortDelegate) {
    engine::Log::Error(
        "Please call setup of ToolkitABCohortProvider with a valid set saveCohortDelegate", this);
    return;
  }
  // Set before the callback runs, so a callback that asks for the cohort already gets the new one.
  currentCohort = cohort;
  saveCohortDelegate(cohort);
  engine::Log::Info(fmt::format("New cohort {0} set", cohort), this);
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts() {
  if (const ABCohortsDef* def = cohortsDef.TryGet()) return GetAvailableCohorts(*def);
  // Without the asset the control cohort is still listed, so the result is never empty.
  return {std::string(ControlCohortName)};
}

std::string ToolkitABCohortProvider::DrawRandomCohort(engine::Pcg32& rand,
                                                      const ABCohortsDef& def) {
  const std::vector<std::string> candidates = GetAvailableCohorts(def);
  const double r = rand.NextDouble();
  double sum = 0.0;
  std::string result;
  for (const std::string& candidate : candidates) {
    sum += static_cast<double>(def.cohortPercentageChance);
    // The sum is the upper bound of the candidate's share. With a chance of 0.25 and two test
    // cohorts the bounds are 0.25, 0.5 and 0.75: an r of 0.6 picks the second test cohort, while
    // 0.9 passes every bound and leaves the result empty.
    if (r <= sum) {
      result = candidate;
      break;
    }
  }
  engine::Log::Info(fmt::format("Draw cohort result : {0}", result));
  return result;
}

std::vector<std::string> ToolkitABCohortProvider::GetAvailableCohorts(const ABCohortsDef& def) {
  std::vector<std::string> all;
  all.reserve(def.cohorts.size() + 1);
  // The control cohort goes first because DrawRandomCohort hands out the shares in this order.
  all.emplace_back(ControlCohortName);
  all.insert(all.end(), def.cohorts.begin(), def.cohorts.end());
  return all;
}

}  // namespace Varn::LumoToolkit::ABTests

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::ToolkitABCohortProvider,
              Varn::LumoToolkit::ABTests::IABCohortProvider) {
  // Only the asset reference is a serialized field; the callbacks are not, so Setup is needed in
  // each run.
  t.Field("cohortsDef", &Varn::LumoToolkit::ABTests::ToolkitABCohortProvider::cohortsDef);
}
