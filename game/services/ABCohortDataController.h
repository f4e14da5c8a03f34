#pragma once

#include <string_view>

#include "engine/assets/EngineType.h"
#include "game/services/ABCohortData.h"
#include "toolkit/persistence/SavedDataController.h"

/// Keeps the player's A/B cohort in its own file beside the progress file, so the progress
/// file keeps its format. The initial data holds no cohort; a file without the "cohort" member
/// is damaged and kept aside.
class ABCohortDataController
    : public Varn::LumoToolkit::Persistence::SavedDataController<ABCohortData> {
 protected:
  void FillInitialData(ABCohortData& initialData) override;
  std::span<const std::string_view> RequiredMembers() const override;
};
