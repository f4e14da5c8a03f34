#pragma once

#include <string>

#include "engine/assets/EngineType.h"
#include "engine/platform/App.h"

namespace Varn::LumoToolkit {

/// The store link of the game on one platform.
struct RatingPlatformConf {
  ENGINE_TYPE(RatingPlatformConf)

  /// The platform this entry serves (stored as its number: Linux 0, Android 1, Ios 2,
  /// Windows 3, MacOs 4).
  engine::Platform platform = engine::Platform::Linux;
  /// The game's page, or its rating page, in that platform's store: a web link or a store
  /// app's link (see engine::LinkOpener::kSchemes).
  std::string ratingUrl;
};

}  // namespace Varn::LumoToolkit
