#include "game/player/KillZone.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(KillZone, engine::Component) {}
