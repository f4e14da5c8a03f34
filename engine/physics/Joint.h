#pragma once

#include <memory>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/Pose.h"

class btConeTwistConstraint;

namespace engine {

class PhysicsSystem;
class RigidBody;

/// A ball joint with swing and twist limits between the RigidBody on its own object and a
/// connected body (or a fixed point of the world when none is set), for ragdolls. The joint
/// frame is taken from the bodies' placement when the joint connects: the anchor is where both
/// bodies stay joined, the axis is the twist axis and the swing axis the first swing axis.
class Joint final : public Component {
  ENGINE_TYPE(Joint)

 public:
  Joint();
  ~Joint() override;

  /// The other body; empty joins the body to a fixed point of the world.
  RigidBody* ConnectedBody() const { return connectedBody_.TryGet(); }
  void SetConnectedBody(RigidBody* body);
  /// Joint point in the object's local space (metres before scale).
  Vec3 Anchor() const { return anchor_; }
  void SetAnchor(Vec3 anchor);
  /// Twist axis in the object's local space (default +x).
  Vec3 Axis() const { return axis_; }
  void SetAxis(Vec3 axis);
  /// First swing axis in the object's local space, made perpendicular to the twist axis
  /// (default +y).
  Vec3 SwingAxis() const { return swingAxis_; }
  void SetSwingAxis(Vec3 axis);
  /// Swing about the swing axis, degrees each way, 0–180 (default 30).
  float SwingLimit1() const { return swingLimit1_; }
  void SetSwingLimit1(float degrees);
  /// Swing about the axis perpendicular to both others, degrees each way, 0–180 (default 30).
  float SwingLimit2() const { return swingLimit2_; }
  void SetSwingLimit2(float degrees);
  /// Twist about the twist axis, degrees each way, 0–180 (default 20).
  float TwistLimit() const { return twistLimit_; }
  void SetTwistLimit(float degrees);

  /// Solver passes the joint takes each step; 0 (the default) takes the world's. Fewer passes
  /// cost less and hold the bodies a little more loosely: for a body nothing pushes on.
  int SolverIterations() const { return solverIterations_; }
  void SetSolverIterations(int iterations);

  /// Whether the joint holds its bodies now (both in the world).
  bool Connected() const { return constraint_ != nullptr; }
  /// Distance in metres between the anchor as carried by each side; 0 for a joint that holds
  /// perfectly, 0 when not connected.
  float AnchorGap() const;

  /// Joins the world while enabled and active; OnEdited re-reads the fields.
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;
  void OnEdited() override;

 private:
  friend class PhysicsSystem;

  /// Re-reads the limits and the solver passes into the Bullet constraint.
  void ApplyLimits();
  /// `degrees` clamped to 0–180, with a warning when it was outside.
  float CheckedLimit(float degrees, const char* what) const;
  /// The joint frame from the fields and the bodies' object poses (B null: the world).
  void ComputeFrames(const Pose& bodyA, const Pose* bodyB, Vec3 scaleA);
  /// Reconnects with the current fields, if connected.
  void Reconnect();

  Ref<RigidBody> connectedBody_;
  Vec3 anchor_{0.0f};
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  Vec3 swingAxis_{0.0f, 1.0f, 0.0f};
  float swingLimit1_ = 30.0f;
  float swingLimit2_ = 30.0f;
  float twistLimit_ = 20.0f;
  int solverIterations_ = 0;

  PhysicsSystem* world_ = nullptr;
  int worldSlot_ = -1;
  bool pending_ = false;      // waiting for its bodies to be in the world
  bool framesValid_ = false;  // frames kept across reconnection until a field changes
  RigidBody* body_ = nullptr;
  RigidBody* other_ = nullptr;
  // The joint frame in each body's object frame (in the world's when `other_` is null).
  Pose frameA_;
  Pose frameB_;
  std::unique_ptr<btConeTwistConstraint> constraint_;
};

}  // namespace engine
