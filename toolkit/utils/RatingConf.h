#pragma once

#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/EngineType.h"
#include "toolkit/utils/RatingPlatformConf.h"

namespace Varn::LumoToolkit {

/// The game's store links, one entry per released platform; the first entry for a platform
/// is the one used.
class RatingConf : public engine::Asset {
  ENGINE_TYPE(RatingConf)

 public:
  std::vector<RatingPlatformConf> platformsConf;

  /// The first entry for `platform`, or null.
  const RatingPlatformConf* Find(engine::Platform platform) const;
};

}  // namespace Varn::LumoToolkit
