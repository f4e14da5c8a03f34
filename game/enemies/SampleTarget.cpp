/*
 * Registers a component type that has no fields to list.
 */
#include "game/enemies/SampleTarget.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(SampleTarget, engine::Component) {}
