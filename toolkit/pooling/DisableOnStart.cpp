#include "toolkit/pooling/DisableOnStart.h"

ENGINE_FIELDS(Varn::LumoToolkit::DisableOnStart, engine::Component) {}
