/*
 * Registers the provider interface under engine::Component, with no fields of its own.
 */
#include "toolkit/abtests/IABCohortProvider.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::IABCohortProvider, engine::Component) {}
