/*
 * Drives the shared save writer from the frame loop.
 */
#include "engine/platform/SaveDelivery.h"

#include "engine/platform/SaveWriter.h"

namespace engine {

void SaveDelivery::BeginFrame() {
  // Also runs at most one deferred maker and one due capture.
  SaveWriter::Shared().Deliver();
}

}  // namespace engine
