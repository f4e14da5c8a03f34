#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Object.h"
#include "toolkit/utils/RatingConf.h"
#include "toolkit/utils/UniqueInstance.h"

namespace Varn::LumoToolkit {

/// Sends the player to the game's page in the store of the platform the game runs on, through
/// the system's link opener, so that they can rate it.
class RatingManager : public UniqueInstance<RatingManager> {
  ENGINE_TYPE(RatingManager)

 public:
  /// Opens the store page through the scene's RatingManager; an error when there is none.
  static void TryOpenRating();
  /// Opens the store page of the running platform; true when a link was handed to the system.
  bool OpenRating();

 private:
  engine::Ref<RatingConf> conf;
};

}  // namespace Varn::LumoToolkit
