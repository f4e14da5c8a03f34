#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TransformWatcher.h"
#include "engine/math/Math.h"

namespace engine {

/// Placement of a scene object: local position, rotation and scale relative to its parent,
/// world placement derived from them (cached behind dirty flags). Metres and degrees; y up,
/// +z forward, +x right. Always the first component of its object.
class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 position);
  /// Local rotation; a zero-length quaternion is taken as the identity.
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat rotation);
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale);
  /// Local Euler angles in degrees, read back in [0, 360).
  Vec3 LocalEuler() const { return QuatToEuler(localRotation_); }
  void SetLocalEuler(Vec3 degrees) { SetLocalRotation(EulerToQuat(degrees)); }
  void SetLocalPositionAndRotation(Vec3 position, Quat rotation);

  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Quat Rotation() const;
  void SetRotation(Quat rotation);
  void SetPositionAndRotation(Vec3 position, Quat rotation);
  /// World Euler angles in degrees, read back in [0, 360).
  Vec3 Euler() const { return QuatToEuler(Rotation()); }
  void SetEuler(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }
  /// World scale (exact without rotated non-uniform scales above).
  Vec3 LossyScale() const;

  Vec3 Forward() const;
  Vec3 Right() const;
  Vec3 Up() const;
  /// Turns the forward axis toward `target` (world), keeping up near `worldUp`.
  void LookAt(Vec3 target, Vec3 worldUp = Vec3(0, 1, 0));

  /// Local point to world point, and back. Going back, an axis scaled to 0 on the way maps
  /// to 0 (no local point reaches the world point then).
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  /// Local direction to world direction (rotation only), and back.
  Vec3 TransformDirection(Vec3 local) const;
  Vec3 InverseTransformDirection(Vec3 world) const;
  /// Local to world matrix.
  const Mat4& LocalToWorld() const;
  /// World to local matrix; an axis scaled to 0 maps to 0, as in InverseTransformPoint.
  Mat4 WorldToLocal() const;

  /// Parent transform, or null for a root.
  Transform* Parent() const;
  /// See SceneObject::SetParent.
  void SetParent(Transform* parent, bool keepWorld = true);
  int ChildCount() const;
  Transform* Child(int index) const;

  /// Stamp of the last change of the world placement; grows with every change anywhere.
  std::uint64_t ChangeStamp() const { return changeStamp_; }
  /// The newest stamp given to any transform: while it stays the same, no transform changed.
  static std::uint64_t LatestChangeStamp();

  /// Asks for the memory a move of this transform writes, ahead of the move: loops that move
  /// many transforms call it a few turns early so that their cache misses overlap.
  void PrefetchForMove() const {
    __builtin_prefetch(&dirty_, 1);
    __builtin_prefetch(&localScale_, 1);
  }
  /// Asks for the first watcher a move of this transform tells (once PrefetchForMove() has
  /// had time to bring the transform in).
  void PrefetchWatcher() const {
    if (watchers_) __builtin_prefetch(watchers_);
  }

  /// Tells `watcher` of moves from now on (see TransformWatcher); a watcher of another
  /// transform stops watching that one first.
  void AddWatcher(TransformWatcher& watcher);
  /// Stops telling `watcher`; nothing happens when it does not watch this transform.
  void RemoveWatcher(TransformWatcher& watcher);

 private:
  friend class SceneObject;
  void Invalidate();
  void Recompute() const;

  // Clean children by sibling index: a bit each for the first 64, a count for the rest.
  void ChildCleaned(int index) const {
    if (index < 64)
      cleanMask_ |= std::uint64_t{1} << index;
    else
      ++cleanBeyond_;
  }
  void ChildDirtied(int index) const {
    if (index < 64)
      cleanMask_ &= ~(std::uint64_t{1} << index);
    else
      --cleanBeyond_;
  }
  /// Rebuilds children_ and the clean children's marks from the owner's children.
  void RelinkChildren();

  // What a move writes and its upkeep reads first, beside the local placement it changes.
  mutable bool dirty_ = true;
  int siblingIndex_ = -1;  // in the parent's children_
  // The clean children: a move passes down to these only (a walking character's root move
  // finds its posed bones dirty already, and visiting them would cost a cache miss each).
  mutable std::uint64_t cleanMask_ = 0;
  mutable int cleanBeyond_ = 0;  // clean children from index 64 on
  std::uint64_t changeStamp_ = 0;
  TransformWatcher* watchers_ = nullptr;  // singly linked through the watchers
  // The hierarchy as the owners have it, kept by them so that the world placement's upkeep
  // reads no scene object: the parent, and the children in their owners' order.
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = IdentityQuat();
  Vec3 localScale_{1.0f};
  mutable Quat worldRotation_ = IdentityQuat();
  mutable Vec3 worldScale_{1.0f};
  mutable Mat4 world_{1.0f};
};

}  // namespace engine
