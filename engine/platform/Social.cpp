/*
 * Writes a single log line and keeps no state, so calling it again only repeats the line.
 */
#include "engine/platform/Social.h"

#include "engine/core/Log.h"

namespace engine {

void Social::Init() {
  Log::Info("Social service initialised");
}

}  // namespace engine
