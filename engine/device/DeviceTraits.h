#pragma once

#include "engine/render/RenderQuality.h"

namespace engine {

/// What this device tells about itself: its main input and its processors.
DeviceTraits ThisDevice();

}  // namespace engine
