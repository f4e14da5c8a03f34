#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/services/ABCohortDataController.h"
#include "toolkit/abtests/ToolkitABCohortProvider.h"

/// Gives the scene's cohort provider its two persistence callbacks on the game's saved data
/// when it is created, so a player's cohort is drawn once and survives restarts.
class ABCohortStore : public engine::Component {
  ENGINE_TYPE(ABCohortStore)

 public:
  engine::Ref<Varn::LumoToolkit::ABTests::ToolkitABCohortProvider> cohortProvider;
  engine::Ref<ABCohortDataController> savedData;

 protected:
  void OnCreate() override;
};
