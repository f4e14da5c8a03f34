/*
 * Registers the element type, adding no fields to its base's.
 */
#include "game/flow/DifficultyPoolElem.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(DifficultyPoolElem, Varn::LumoToolkit::RandomPoolElement<int>) {}
