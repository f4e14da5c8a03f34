#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/ColliderTree.h"
#include "engine/physics/Hit.h"
#include "engine/physics/SlotMarks.h"
#include "engine/physics/TriggerTracker.h"

class btCollisionShape;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class BodyArena;
class BulletContext;
class Collider;
class Joint;
class PhysicsDebugDraw;
class RigidBody;

/// The physics of one runtime (Bullet): its bodies, colliders and joints, the step, the
/// queries and the trigger reports. Made on first use with runtime.System<PhysicsSystem>().
///
/// Each step, after OnStep on all components: moved transforms are pushed in, the world is
/// simulated for one step length, dynamic bodies write their poses to their transforms, then
/// OnTriggerEntered goes to both sides of every pair that began to overlap.
///
/// Queries see the colliders in the world, filtered by a layer mask (default: every layer but
/// "NoQuery") and including triggers unless told otherwise. They write into the caller's
/// buffer, drop what does not fit, and allocate nothing.
class PhysicsSystem final : public RuntimeSystem {
 public:
  explicit PhysicsSystem(Runtime& runtime);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  /// The world of the current runtime (Runtime::Require()), made on first use.
  static PhysicsSystem& Current();

  /// Push moved transforms before every query as well as at the step (default on). Off, moves
  /// reach the world only at the step and on SyncTransforms().
  bool autoSyncTransforms = true;

  /// Gravity, metres per second squared (default (0, -9.81, 0)).
  Vec3 Gravity() const { return gravity_; }
  void SetGravity(Vec3 gravity);

  /// Pushes every moved transform into the world now.
  void SyncTransforms();
  /// One physics step of `stepLength` seconds (the runtime calls this after OnStep).
  void Step(float stepLength) override;

  /// Sphere of `radius` metres (0: a ray) swept from `origin` along `direction` for
  /// `maxDistance` metres: every collider it touches, one hit each, unordered; a collider
  /// touched at the start is reported at distance 0. Returns the number of hits written.
  [[nodiscard]] int SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                               std::uint32_t mask, std::span<Hit> hits,
                               QueryTriggers triggers = QueryTriggers::INCLUDE);
  /// SphereCast with the default query mask.
  [[nodiscard]] int SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                               std::span<Hit> hits);
  /// Every collider meeting the capsule around segment p0–p1 with `radius` metres, unordered.
  /// Returns the number written to `results`.
  [[nodiscard]] int OverlapCapsule(Vec3 p0, Vec3 p1, float radius, std::uint32_t mask,
                                   std::span<Collider*> results,
                                   QueryTriggers triggers = QueryTriggers::INCLUDE);
  /// OverlapCapsule with the default query mask.
  [[nodiscard]] int OverlapCapsule(Vec3 p0, Vec3 p1, float radius, std::span<Collider*> results);
  /// The nearest collider on the ray from `origin` along `direction` within `maxDistance`
  /// metres, into `hit`; false when there is none. A ray that starts inside a shape reports
  /// that shape at distance 0, at the origin, with the normal against `direction` (Bullet's
  /// own ray test would pass through it).
  [[nodiscard]] bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, Hit& hit,
                             std::uint32_t mask, QueryTriggers triggers = QueryTriggers::INCLUDE);
  /// Raycast with the default query mask.
  [[nodiscard]] bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, Hit& hit);

  /// Lines outlining every collider: static grey, dynamic green, kinematic blue, sleeping dark
  /// green, triggers yellow.
  void DrawShapes(PhysicsDebugDraw& draw) const;

  /// Bodies, colliders and connected joints in the world.
  int BodyCount() const { return static_cast<int>(bodies_.size()); }
  int ColliderCount() const { return static_cast<int>(colliders_.size()); }
  int ConnectedJointCount() const;
  /// The Bullet world underneath (benchmarks and diagnostics; do not add objects to it).
  btDiscreteDynamicsWorld& BulletWorld();

  /// Where the frame calls it: its step follows the components' OnStep (see SystemPlace).
  static constexpr SystemPlace kPlace = SystemPlace::PHYSICS;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class Joint;

  // Membership, called by the components.
  void AddBody(RigidBody& body);
  void RemoveBody(RigidBody& body);
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddJoint(Joint& joint);
  void RemoveJoint(Joint& joint);
  void ShapeChanged(Collider& collider);
  void KinematicChanged(RigidBody& body);
  void MassChanged(RigidBody& body);

  // Attachment of colliders to bodies.
  RigidBody* FindBodyFor(const Collider& collider) const;
  void Attach(Collider& collider, RigidBody* body);
  void Detach(Collider& collider);
  void ClaimColliders(RigidBody& body);

  // Bringing the Bullet side up to date.
  void ApplyPending();
  void PushMoved();
  void PushBody(RigidBody& body);
  /// Marks the colliders on the body's own object whose transform moved since their push.
  void MarkOwnColliders(RigidBody& body);
  void PushCollider(Collider& collider);
  void RefreshBody(RigidBody& body);
  void RebuildBody(RigidBody& body);
  /// The shape Bullet simulates `body` with: nothing, its one collider's shape, or the compound.
  btCollisionShape* SimulatedShape(RigidBody& body);
  void SetBulletShape(RigidBody& body, btCollisionShape* shape);
  void PlaceStatic(Collider& collider);
  void AddToBullet(RigidBody& body);
  void RemoveFromBullet(RigidBody& body);
  void Touch(RigidBody& body);
  void MarkRebuild(RigidBody& body);
  bool ConnectJoint(Joint& joint);
  void DisconnectJoint(Joint& joint, bool keepWaiting);
  void UpdateJointFrames(Joint& joint);
  void WriteBack();
  void SortWriteOrder();
  /// Brings the world up to date for a query (moved transforms too with autoSyncTransforms).
  void PrepareQuery();

  // What the sync reads of a body or collider in the world, packed by slot (the slot's item
  // moves with it): the walk over the moved ones reads these in order and reaches each
  // transform, body and Bullet object straight from here, without a chain of loads.
  struct BodySlot {
    Transform* transform;
    std::uint64_t stamp;  // the transform's change stamp when the body was last pushed
    RigidBody* body;
    btRigidBody* rigid;
  };
  struct ColliderSlot {
    Transform* transform;
    std::uint64_t stamp;  // the transform's change stamp when the collider was last pushed
    Collider* collider;
  };
  std::uint64_t& StampOf(const RigidBody& body);
  std::uint64_t& StampOf(const Collider& collider);

  Runtime& runtime_;
  std::unique_ptr<BulletContext> bullet_;
  std::shared_ptr<BodyArena> arena_;  // the Bullet bodies, side by side in the order made
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  ColliderTree tree_;
  TriggerTracker triggers_;
  std::vector<RigidBody*> bodies_;
  std::vector<BodySlot> bodySlots_;  // by the bodies' world slots
  std::vector<Collider*> colliders_;
  std::vector<ColliderSlot> colliderSlots_;  // by the colliders' world slots
  std::vector<Collider*> triggerColliders_;
  std::vector<Joint*> joints_;
  // Work waiting for the next sync.
  std::vector<Collider*> homeless_;
  std::vector<Collider*> reshaped_;
  std::vector<RigidBody*> rebuilds_;
  std::vector<Joint*> pendingJoints_;
  std::vector<RigidBody*> touched_;
  std::vector<RigidBody*> writeOrder_;
  std::vector<Collider*> scratch_;
  // Slots of the bodies and colliders whose transforms moved since the last sync.
  SlotMarks movedBodies_;
  SlotMarks movedColliders_;
  bool pending_ = false;
  bool orderDirty_ = false;
};

}  // namespace engine
