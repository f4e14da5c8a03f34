/*
 * Registers the component, which adds no fields to its base.
 */
#include "toolkit/pooling/DisableOnStart.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::DisableOnStart, engine::Component) {}
