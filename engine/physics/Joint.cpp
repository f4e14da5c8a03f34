/*
 * Turns the joint's fields into a pair of frames and limits for a Bullet cone-twist constraint,
 * while PhysicsSystem adds and removes the joint. Setters that change the anchor, an axis or the
 * connected body discard the frames and reconnect; limits and solver passes go straight to a live
 * constraint. New frames are taken from where the bodies stand at that moment, so that pose
 * becomes the joint's rest pose.
 */
#include "engine/physics/Joint.h"

#include "engine/assets/TypeRegistry.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

Joint::Joint() = default;

Joint::~Joint() {
  if (world_) world_->RemoveJoint(*this);
}

void Joint::SetConnectedBody(RigidBody* body) {
  connectedBody_ = body;
  framesValid_ = false;
  Reconnect();
}

void Joint::SetAnchor(Vec3 anchor) {
  if (!IsFinite(anchor)) {
    Log::Error(fmt::format("Joint on '{}': anchor is not finite; kept the last one", DisplayName()),
               this);
    return;
  }
  anchor_ = anchor;
  framesValid_ = false;
  Reconnect();
}

void Joint::SetAxis(Vec3 axis) {
  axis_ = axis;
  framesValid_ = false;
  Reconnect();
}

void Joint::SetSwingAxis(Vec3 axis) {
  swingAxis_ = axis;
  framesValid_ = false;
  Reconnect();
}

float Joint::CheckedLimit(float degrees, const char* what) const {
  // NaN fails both comparisons and would pass through std::clamp unchanged, so it becomes 0 below;
  // 200 gives 180 and -5 gives 0.
  if (degrees >= 0.0f && degrees <= 180.0f) return degrees;
  const float limit = std::isnan(degrees) ? 0.0f : std::clamp(degrees, 0.0f, 180.0f);
  Log::Warning(fmt::format("Joint on '{}': {} {} is outside 0-180 degrees; using {}", DisplayName(),
                           what, degrees, limit),
               this);
  return limit;
}

void Joint::SetSwingLimit1(float degrees) {
  swingLimit1_ = CheckedLimit(degrees, "swing limit 1");
  ApplyLimits();
}

void Joint::SetSwingLimit2(float degrees) {
  swingLimit2_ = CheckedLimit(degrees, "swing limit 2");
  ApplyLimits();
}

void Joint::SetTwistLimit(float degrees) {
  twistLimit_ = CheckedLimit(degrees, "twist limit");
  ApplyLimits();
}

void Joint::SetSolverIterations(int iterations) {
  solverIterations_ = std::max(iterations, 0);
  ApplyLimits();
}

float Joint::AnchorGap() const {
  if (!constraint_) return 0.0f;
  const Vec3 fromA = body_->pose_.Apply(frameA_.position);
  // With no second body, frameB_ is already in world space.
  const Vec3 fromB = other_ ? other_->pose_.Apply(frameB_.position) : frameB_.position;
  return glm::length(fromA - fromB);
}

void Joint::OnEnabled() {
  Runtime* runtime = Owner().GetScene().GetRuntime();
  if (runtime) runtime->System<PhysicsSystem>().AddJoint(*this);
}

void Joint::OnDisabled() {
  if (world_) world_->RemoveJoint(*this);
}

void Joint::OnDestroyed() {
  if (world_) world_->RemoveJoint(*this);
}

void Joint::OnEdited() {
  // Edited fields have not been through the setters, so the limits are checked again here.
  swingLimit1_ = CheckedLimit(swingLimit1_, "swing limit 1");
  swingLimit2_ = CheckedLimit(swingLimit2_, "swing limit 2");
  twistLimit_ = CheckedLimit(twistLimit_, "twist limit");
  framesValid_ = false;
  Reconnect();
}

void Joint::ComputeFrames(const Pose& bodyA, const Pose* bodyB, Vec3 scaleA) {
  Vec3 x = glm::length(axis_) > 1e-6f ? glm::normalize(axis_) : Vec3(1, 0, 0);
  // Removes the part of the swing axis along x: with x (1,0,0), a swing axis of (1,1,0) leaves
  // (0,1,0).
  Vec3 y = swingAxis_ - x * glm::dot(swingAxis_, x);
  if (glm::length(y) < 1e-6f) {
    // No usable swing axis: any perpendicular will do.
    y = glm::cross(x, std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
  }
  y = glm::normalize(y);
  const Vec3 z = glm::cross(x, y);
  // Bullet twists about the frame's x axis, swing 1 about its z, swing 2 about its y.
  frameA_ = {anchor_ * scaleA, glm::quat_cast(glm::mat3(x, y, z))};
  // Both frames describe this one world placement, so the anchors coincide at first: with
  // unrotated bodies, an anchor at height 1 and B at height 3 put frameB_ at -2.
  const Pose world = bodyA * frameA_;
  frameB_ = bodyB ? bodyB->Inverse() * world : world;
  framesValid_ = true;
}

void Joint::ApplyLimits() {
  if (!constraint_) return;
  // Bullet takes its swing 1 first, which turns about z, so swingLimit2_ leads and swingLimit1_,
  // about the swing axis y, follows.
  constraint_->setLimit(glm::radians(swingLimit2_), glm::radians(swingLimit1_),
                        glm::radians(twistLimit_));
  // Bullet reads -1 as no override, leaving the world's pass count in force.
  constraint_->setOverrideNumSolverIterations(solverIterations_ > 0 ? solverIterations_ : -1);
}

void Joint::Reconnect() {
  if (!world_) return;
  // Copied first, so that AddJoint does not depend on world_ surviving RemoveJoint.
  PhysicsSystem* world = world_;
  world->RemoveJoint(*this);
  world->AddJoint(*this);
}

}  // namespace engine

ENGINE_FIELDS(engine::Joint, engine::Component) {
  using engine::Joint;
  t.Field("connectedBody", &Joint::connectedBody_);
  t.Field("anchor", &Joint::anchor_);
  t.Field("axis", &Joint::axis_);
  t.Field("swingAxis", &Joint::swingAxis_);
  t.Field("swingLimit1", &Joint::swingLimit1_);
  t.Field("swingLimit2", &Joint::swingLimit2_);
  t.Field("twistLimit", &Joint::twistLimit_);
}
