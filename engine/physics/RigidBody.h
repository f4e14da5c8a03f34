#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/BodyArena.h"
#include "engine/physics/MoveWatch.h"
#include "engine/physics/Pose.h"

class btRigidBody;
class btCompoundShape;
class btEmptyShape;

namespace engine {

class Collider;
class Joint;
class PhysicsSystem;
class Transform;

/// A rigid body: the colliders at and below its object (down to the next body) form its
/// shape. Dynamic bodies are simulated and write their pose to their transform after each
/// step; kinematic bodies follow their transform and push dynamic ones. Joins its runtime's
/// PhysicsSystem while enabled and active; switching between kinematic and dynamic works at
/// any time (ragdolls). One body per scene object.
class RigidBody final : public Component {
  ENGINE_TYPE(RigidBody)

 public:
  RigidBody();
  ~RigidBody() override;

  /// Mass in kilograms, above 0 (default 1).
  float Mass() const { return mass_; }
  void SetMass(float kilograms);
  /// Kinematic: moved by its transform only, not by forces or contacts.
  bool Kinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  /// Whether the world's gravity pulls this body (default true).
  bool UseGravity() const { return gravity_; }
  void SetUseGravity(bool gravity);
  /// Linear drag per second, 0 or more: speed falls by the factor e^(-drag · t).
  float Drag() const { return drag_; }
  void SetDrag(float perSecond);
  /// Angular drag per second, 0 or more (default 0.05).
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float perSecond);

  /// Velocity of the centre of mass, metres per second (a kinematic body's follows its moves).
  Vec3 Velocity() const;
  /// Sets the velocity; takes effect in the coming step. A non-finite value is refused.
  void SetVelocity(Vec3 metresPerSecond);
  /// Angular velocity, radians per second about each world axis.
  Vec3 Spin() const;
  /// Sets the angular velocity; a non-finite value is refused.
  void SetSpin(Vec3 radiansPerSecond);

  /// Whether the simulation has put this dynamic body to rest (a move or a push wakes it).
  bool Sleeping() const;
  /// The world this body is in, or null.
  PhysicsSystem* World() const { return world_; }
  /// Centre of mass in world metres, as the world last placed it.
  Vec3 WorldCenterOfMass() const { return pose_.Apply(com_); }

  /// Joins the world while enabled and active; OnEdited re-reads the fields.
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnEdited() override;

 private:
  friend class PhysicsSystem;
  friend class Collider;
  friend class Joint;

  /// Bullet's placement of the body: the object's pose moved to the centre of mass.
  Pose CenterPose() const { return {pose_.Apply(com_), pose_.rotation}; }
  float CheckedMass() const;
  float CheckedDrag(float perSecond, const char* what) const;
  /// Raises a mass that is not positive and clears a negative drag, with warnings.
  void CheckFields();
  /// Pushes mass, drag and gravity to the Bullet body.
  void ApplyProperties();

  // What a push of a moved body reads and writes, kept together: a crowd pushes thousands of
  // bodies a step.
  Transform* transform_ = nullptr;    // the owner's, kept for the per-step loops
  Pose pose_;                         // the object's pose as the world knows it
  Vec3 scale_{1.0f};                  // the object's scale as the world knows it
  Vec3 com_{0.0f};                    // centre of mass in the object's frame (metres, unscaled)
  BodyArena::Body body_;              // in the arena of the world it first joined
  std::vector<Collider*> colliders_;  // attached, solid and triggers
  bool kinematic_ = false;
  bool rebuild_ = false;        // shapes or their placement changed: mass and shapes refreshed
  bool touched_ = false;        // moved since the last refresh of its colliders
  bool solidsChanged_ = false;  // the set of solid colliders changed: compound rebuilt
  int worldSlot_ = -1;
  MoveWatch moveWatch_;  // marks worldSlot_ when the transform moves

  float mass_ = 1.0f;
  bool gravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  Vec3 velocity_{0.0f};
  Vec3 spin_{0.0f};
  PhysicsSystem* world_ = nullptr;
  int depth_ = 0;  // number of ancestors, so that parents write their pose before children
  std::vector<Joint*> joints_;  // connected joints on either side
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btEmptyShape> empty_;
  Vec3 inertia_{1.0f};
};

}  // namespace engine
