#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit {

/// Marks a UI element as swallowing touches: game input ignores a touch that lands on it.
class UIInputBlocker : public engine::Component {};

}  // namespace Varn::LumoToolkit
