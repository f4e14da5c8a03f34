/*
 * Registers the asset type with an empty field list.
 */
#include "game/flow/MetaDef.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(MetaDef, engine::Asset) {}
