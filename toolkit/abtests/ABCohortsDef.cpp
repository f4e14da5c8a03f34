/*
 * Maps the serialized names of the cohorts asset to its two members, with engine::Asset as base.
 */
#include "toolkit/abtests/ABCohortsDef.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::ABCohortsDef, engine::Asset) {
  using Varn::LumoToolkit::ABTests::ABCohortsDef;
  t.Field("cohortPercentageChance", &ABCohortsDef::cohortPercentageChance);
  t.Field("cohorts", &ABCohortsDef::cohorts);
}
