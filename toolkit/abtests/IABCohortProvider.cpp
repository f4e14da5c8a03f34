#include "toolkit/abtests/IABCohortProvider.h"

ENGINE_FIELDS(Varn::LumoToolkit::ABTests::IABCohortProvider, engine::Component) {}
