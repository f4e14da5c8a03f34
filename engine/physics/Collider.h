#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/BodyArena.h"
#include "engine/physics/MoveWatch.h"
#include "engine/physics/Pose.h"
#include "engine/physics/WorldShape.h"

class btConvexInternalShape;
class btCollisionObject;
struct btDbvtNode;

namespace engine {

class PhysicsSystem;
class RigidBody;
class Transform;

/// A collider's own shape parameters, in its object's local units (before scale).
struct ColliderDims {
  Vec3 size{1.0f};      ///< box edge lengths
  float radius = 0.5f;  ///< sphere and capsule radius
  float height = 2.0f;  ///< capsule length from end to end
  int axis = 1;         ///< capsule axis: 0 x, 1 y, 2 z
};

/// Base of the box, sphere and capsule colliders. A collider belongs to the nearest RigidBody at
/// or above its object (one compound body) or, with none, is static. Its object's scale applies
/// to its shape. Colliders join their runtime's PhysicsSystem while enabled and active; in a
/// dormant scene they never touch a world. Size changes made at run time take effect at the
/// next step and in the next query.
class Collider : public Component {
  ENGINE_TYPE(Collider)

 public:
  ~Collider() override;

  /// The kind of shape.
  ShapeKind Kind() const { return kind_; }
  /// Shape centre in the object's local space (metres before scale).
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 center);
  /// A trigger reports overlaps (OnTriggerEntered) and takes no part in collisions.
  bool IsTrigger() const { return trigger_; }
  void SetTrigger(bool trigger);

  /// The body this collider belongs to (the nearest in the world at or above its object);
  /// null when static or not in a world.
  RigidBody* AttachedBody() const;
  /// The world this collider is in, or null.
  PhysicsSystem* World() const { return world_; }
  /// The shape as the physics world last placed it (world metres); meaningful in a world only.
  const WorldShape& Shape() const { return shape_; }

  /// Joins the world while enabled and active; OnEdited re-reads the fields.
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnEdited() override;

 protected:
  explicit Collider(ShapeKind kind);
  /// Subclasses call this after changing a size: rebuilt at the next step or query.
  void ShapeChanged();
  /// Subclasses call this after changes that need the collider rebuilt (capsule axis).
  void Rebuild();
  /// `value` when positive and finite; otherwise warns, naming the object, and returns the
  /// smallest size used instead.
  float CheckedSize(float value, const char* what) const;
  /// The shape parameters, already checked.
  virtual ColliderDims Dims() const = 0;
  /// Raises sizes that are not positive to the smallest size, with a warning.
  virtual void CheckSizes() = 0;

  Vec3 center_{0.0f};
  bool trigger_ = false;

 private:
  friend class PhysicsSystem;
  friend class RigidBody;

  // Shape sizes in world metres, from the dims and the object's scale.
  struct Scaled {
    float radius;
    float halfSegment;  // capsule: half the distance between its end spheres' centres
    Vec3 halfExtents;   // box
    Vec3 offset;        // the centre, scaled, in the object's frame
    int axis;
  };
  /// Recomputes scaled_ from the dims and scale_ (after either changed).
  void Rescale();
  /// Volume in cubic metres, for the body's centre of mass.
  float Volume() const;
  /// The shape's own placement (centre and orientation) in the frame `objectPose` is given in.
  Pose ShapePose(const Pose& objectPose) const;
  /// Recomputes shape_ with the object placed at `objectWorld`.
  void PlaceShape(const Pose& objectWorld);
  /// Creates or resizes the Bullet shape of a solid collider; true when it was made anew.
  bool UpdateBulletShape();

  // What placing a moved collider reads and writes, kept together: a crowd places thousands of
  // colliders a step.
  // A body's push reads the first four, in one cache line.
  ShapeKind kind_;
  int worldSlot_ = -1;
  Transform* transform_ = nullptr;  // the owner's, kept for the per-step loops
  Vec3 scale_{1.0f};                // the object's scale as the world knows it
  btDbvtNode* leaf_ = nullptr;
  RigidBody* body_ = nullptr;
  // The object's pose relative to its body's object, or in the world when static.
  Pose local_;
  Scaled scaled_{};
  WorldShape shape_;
  MoveWatch moveWatch_;  // marks worldSlot_ when the transform moves

  PhysicsSystem* world_ = nullptr;
  int triggerSlot_ = -1;
  int childIndex_ = -1;  // index in the body's compound shape
  bool shapeDirty_ = false;
  bool homeless_ = false;  // its body left; a new home is found at the next sync
  bool staticInWorld_ = false;
  int bulletAxis_ = -1;           // axis the Bullet capsule was made with
  BodyArena::Shape bulletShape_;  // in the arena of the world it was made in
  std::unique_ptr<btCollisionObject> staticObject_;
};

}  // namespace engine
