/*
 * Connects a transform's move notices to slot marks; both pointers are set before registering
 * because TransformMoved dereferences them.
 */
#include "engine/physics/MoveWatch.h"

#include "engine/core/Transform.h"

namespace engine {

void MoveWatch::Start(Transform& transform, SlotMarks& marks, const int& slot) {
  marks_ = &marks;
  slot_ = &slot;
  transform.AddWatcher(*this);
}

void MoveWatch::Stop() {
  if (Transform* transform = Watched()) transform->RemoveWatcher(*this);
}

}  // namespace engine
