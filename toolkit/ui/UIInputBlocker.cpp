/*
 * Registers a marker component that has no fields to load.
 */
#include "toolkit/ui/UIInputBlocker.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(Varn::LumoToolkit::UIInputBlocker, engine::Component) {}
