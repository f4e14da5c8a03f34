/*
 * Registers the serialized fields of the features asset and of the two structs nested in it: the
 * asset holds features, and each feature holds its cohort overrides. The structs have no base
 * type, hence void.
 */
#include "toolkit/abtests/ABFeaturesDef.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::ABCohortDef, void) {
  using Varn::LumoToolkit::ABTests::ABCohortDef;
  t.Field("cohort", &ABCohortDef::cohort);
  t.Field("onModifier", &ABCohortDef::onModifier);
}

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::ABFeature, void) {
  using Varn::LumoToolkit::ABTests::ABFeature;
  t.Field("id", &ABFeature::id);
  t.Field("defaultOn", &ABFeature::defaultOn);
  t.Field("modifierCohort", &ABFeature::modifierCohort);
}

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::ABFeaturesDef, engine::Asset) {
  t.Field("features", &Varn::LumoToolkit::ABTests::ABFeaturesDef::features);
}
