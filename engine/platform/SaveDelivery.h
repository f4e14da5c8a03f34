#pragma once

#include "engine/core/Runtime.h"

namespace engine {

/// Takes the shared save writer's outcomes in at the start of each frame of its runtime
/// (SaveWriter::Deliver), so that a save that failed is told within a frame of the writer
/// knowing. A component that saves makes it with Runtime::System<SaveDelivery>().
class SaveDelivery : public RuntimeSystem {
 public:
  explicit SaveDelivery(Runtime& runtime) { (void)runtime; }
  void BeginFrame() override;
};

}  // namespace engine
