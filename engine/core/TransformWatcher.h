#pragma once

namespace engine {

class Transform;

/// Hears of changes to one transform's world placement: TransformMoved() runs at the first
/// change of its ChangeStamp() (its own moves, and its ancestors' moves that reach it) after
/// its world placement was last read (Position, Rotation, LossyScale, LocalToWorld and what
/// uses them). A watcher that reads the placement whenever it catches up with a move therefore
/// hears of every move it has not caught up with. The physics world watches the transforms of
/// its bodies and colliders this way, so that a sync visits what moved instead of everything.
/// A watcher watches one transform at a time; it does not own it, and a transform that goes
/// first lets its watchers go.
class TransformWatcher {
 public:
  TransformWatcher() = default;
  TransformWatcher(const TransformWatcher&) = delete;
  TransformWatcher& operator=(const TransformWatcher&) = delete;

  /// The transform watched, or null.
  Transform* Watched() const { return watched_; }

 protected:
  ~TransformWatcher();

  /// Called inside the move: read nothing from the transform here.
  virtual void TransformMoved() = 0;

 private:
  friend class Transform;
  Transform* watched_ = nullptr;
  TransformWatcher* next_ = nullptr;  // the next watcher of the same transform
};

}  // namespace engine
