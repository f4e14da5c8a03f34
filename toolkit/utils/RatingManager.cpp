/*
 * Turns a request to rate the game into opening one link. The static entry point finds the
 * registered manager and passes the request on; the manager picks the entry for the running
 * platform from its conf and hands the link to the engine.
 */
#include "toolkit/utils/RatingManager.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace Varn::LumoToolkit {

void RatingManager::TryOpenRating() {
  if (RatingManager* manager = Instance().TryGet()) {
    (void)manager->OpenRating();
    return;
  }
  engine::Log::Error("TryOpenRating but there is not RatingManager instance in the scene.");
}

bool RatingManager::OpenRating() {
  const RatingConf* links = conf.TryGet();
  // An unset conf and a conf without this platform end in the same error below.
  const RatingPlatformConf* entry = links ? links->Find(engine::App::Platform()) : nullptr;
  if (!entry) {
    engine::Log::Error("OpenRating called but no conf defined for current platform.", this);
    return false;
  }
  // A link of another scheme is refused there with an error naming it, and opens nothing.
  return engine::App::OpenLink(entry->ratingUrl);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::RatingManager, engine::Component) {
  t.Field("conf", &Varn::LumoToolkit::RatingManager::conf);
  t.Method("OpenRating", &Varn::LumoToolkit::RatingManager::OpenRating);
}
