#pragma once

#include "engine/core/TransformWatcher.h"
#include "engine/physics/SlotMarks.h"

namespace engine {

class Transform;

/// Keeps a body's or collider's slot marked in its world's moved set while the transform it
/// follows moves, so that the world's sync visits only what moved. Started when the component
/// joins the world and stopped when it leaves.
class MoveWatch final : public TransformWatcher {
 public:
  MoveWatch() = default;
  ~MoveWatch() = default;

  /// Watches `transform`; a move marks `slot` (read at the time of the move) in `marks`.
  void Start(Transform& transform, SlotMarks& marks, const int& slot);
  /// Stops watching; nothing when not watching.
  void Stop();

 private:
  void TransformMoved() override { marks_->Mark(*slot_); }

  SlotMarks* marks_ = nullptr;
  const int* slot_ = nullptr;
};

}  // namespace engine
