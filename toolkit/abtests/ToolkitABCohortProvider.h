#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "engine/math/Pcg32.h"
#include "toolkit/abtests/ABCohortsDef.h"
#include "toolkit/abtests/IABCohortProvider.h"

namespace Varn::LumoToolkit::ABTests {

/// Gives each player one cohort, drawn once from the engine's shared generator (so a seeded
/// run draws the same) and kept by the game through the two callbacks of Setup, so that it
/// survives restarts. Call Setup before the first query.
class ToolkitABCohortProvider : public IABCohortProvider {
  ENGINE_TYPE(ToolkitABCohortProvider)

 public:
  /// The control cohort, drawn first.
  static constexpr std::string_view ControlCohortName = "Control";

  /// Reads the saved cohort: empty or nullopt when none was saved.
  using GetSavedCohort = std::function<std::optional<std::string>()>;
  /// Keeps a cohort.
  using SaveCohort = std::function<void(const std::string&)>;

  /// Gives the two persistence callbacks and forgets the cohort in memory.
  void Setup(GetSavedCohort getSaved, SaveCohort save);

  /// The player's cohort: from memory, else the saved one, else drawn and saved.
  std::string GetPlayerCohort() override;
  /// Keeps `cohort` in memory and saves it (not without a save callback).
  void SetCurrentCohort(const std::string& cohort);
  /// "Control" followed by the cohorts of `cohortsDef`.
  std::vector<std::string> GetAvailableCohorts() override;

  /// One draw: each candidate ("Control", then `def`'s cohorts) takes the chance
  /// cohortPercentageChance in turn; the empty string when none is drawn.
  static std::string DrawRandomCohort(engine::Pcg32& rand, const ABCohortsDef& def);
  /// "Control" followed by `def.cohorts`.
  static std::vector<std::string> GetAvailableCohorts(const ABCohortsDef& def);

  /// The authored cohorts.
  const ABCohortsDef* CohortsDef() const { return cohortsDef.TryGet(); }

 private:
  engine::Ref<ABCohortsDef> cohortsDef;
  GetSavedCohort getSavedCohortDelegate;
  SaveCohort saveCohortDelegate;
  std::optional<std::string> currentCohort;
};

}  // namespace Varn::LumoToolkit::ABTests
