#include "engine/device/DeviceTraits.h"

#include <emscripten.h>

namespace engine {

DeviceTraits ThisDevice() {
  DeviceTraits device;
  // A page on a phone or tablet reports touch points; the processor count is the browser's.
  device.touchPrimary = EM_ASM_INT({ return (navigator.maxTouchPoints || 0) > 0 ? 1 : 0; }) != 0;
  device.cores = EM_ASM_INT({ return navigator.hardwareConcurrency || 0; });
  return device;
}

}  // namespace engine
