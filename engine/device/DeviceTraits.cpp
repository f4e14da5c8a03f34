#include "engine/device/DeviceTraits.h"

#include <thread>

namespace engine {

DeviceTraits ThisDevice() {
  DeviceTraits device;
  device.touchPrimary = false;  // a desktop: the mouse plays the finger
  device.cores = static_cast<int>(std::thread::hardware_concurrency());
  return device;
}

}  // namespace engine
