/*
 * Holds a body's settings in its own fields and carries them over to the Bullet body while world_
 * is set. Drag and gravity changes go through ApplyProperties, whereas mass and kinematic changes
 * are handed to PhysicsSystem. Velocity and spin are read from Bullet inside a world and from the
 * fields outside one. Enabling joins the runtime's world; disabling, destruction and the
 * destructor each leave it if world_ is still set.
 */
#include "engine/physics/RigidBody.h"

#include "engine/assets/TypeRegistry.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

constexpr float kMinMass = 0.001f;

// Bullet damps by (1 - d)^t per second; a drag k per second means e^(-k t).
btScalar Damping(float perSecond) {
  // A drag of 2 gives about 0.865, leaving 0.135 of the speed after one second; a drag of 0 gives
  // no damping.
  return 1.0f - std::exp(-perSecond);
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (world_) world_->RemoveBody(*this);
}

void RigidBody::SetMass(float kilograms) {
  // Stored before the check because CheckedMass reads the field and names the rejected value in
  // its warning.
  mass_ = kilograms;
  mass_ = CheckedMass();
  if (world_) world_->MassChanged(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  if (world_) world_->KinematicChanged(*this);
}

void RigidBody::SetUseGravity(bool gravity) {
  gravity_ = gravity;
  ApplyProperties();
}

void RigidBody::SetDrag(float perSecond) {
  drag_ = CheckedDrag(perSecond, "drag");
  ApplyProperties();
}

void RigidBody::SetAngularDrag(float perSecond) {
  angularDrag_ = CheckedDrag(perSecond, "angular drag");
  ApplyProperties();
}

Vec3 RigidBody::Velocity() const {
  return world_ ? BulletMath::FromBt(body_->getLinearVelocity()) : velocity_;
}

void RigidBody::SetVelocity(Vec3 metresPerSecond) {
  if (!IsFinite(metresPerSecond)) {
    Log::Error(fmt::format("RigidBody on '{}': velocity ({}, {}, {}) is not finite; refused",
                           DisplayName(), metresPerSecond.x, metresPerSecond.y, metresPerSecond.z),
               this);
    return;
  }
  // Kept even when Bullet is not told: a kinematic body or one outside a world records the value
  // here only.
  velocity_ = metresPerSecond;
  if (world_ && !kinematic_) {
    body_->setLinearVelocity(BulletMath::ToBt(metresPerSecond));
    // Bullet does not integrate a sleeping body, so without waking it the new velocity would have
    // no effect.
    body_->activate(true);
  }
}

Vec3 RigidBody::Spin() const {
  return world_ ? BulletMath::FromBt(body_->getAngularVelocity()) : spin_;
}

void RigidBody::SetSpin(Vec3 radiansPerSecond) {
  if (!IsFinite(radiansPerSecond)) {
    Log::Error(
        fmt::format("RigidBody on '{}': spin ({}, {}, {}) is not finite; refused", DisplayName(),
                    radiansPerSecond.x, radiansPerSecond.y, radiansPerSecond.z),
        this);
    return;
  }
  spin_ = radiansPerSecond;
  if (world_ && !kinematic_) {
    body_->setAngularVelocity(BulletMath::ToBt(radiansPerSecond));
    body_->activate(true);
  }
}

bool RigidBody::Sleeping() const {
  return world_ && !kinematic_ && !body_->isActive();
}

void RigidBody::OnEnabled() {
  // A scene without a runtime leaves the body outside any world, and its setters then change
  // fields only.
  Runtime* runtime = Owner().GetScene().GetRuntime();
  if (runtime) runtime->System<PhysicsSystem>().AddBody(*this);
}

void RigidBody::OnDisabled() {
  if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnDestroyed() {
  if (world_) world_->RemoveBody(*this);
}

void RigidBody::OnEdited() {
  CheckFields();
  // Called without comparing, since the edit may have changed the field already and the old value
  // is not known here.
  if (world_) world_->KinematicChanged(*this);
}

void RigidBody::CheckFields() {
  mass_ = CheckedMass();
  drag_ = CheckedDrag(drag_, "drag");
  angularDrag_ = CheckedDrag(angularDrag_, "angular drag");
}

float RigidBody::CheckedMass() const {
  // The comparison rejects NaN, zero and negatives, and isfinite rejects infinity. A positive mass
  // below kMinMass, such as 0.0005, passes unchanged.
  if (mass_ > 0.0f && std::isfinite(mass_)) return mass_;
  Log::Warning(fmt::format("RigidBody on '{}': mass {} is not positive; using {}", DisplayName(),
                           mass_, kMinMass),
               this);
  return kMinMass;
}

float RigidBody::CheckedDrag(float perSecond, const char* what) const {
  if (perSecond >= 0.0f && std::isfinite(perSecond)) return perSecond;
  Log::Warning(fmt::format("RigidBody on '{}': {} {} is not 0 or more; using 0", DisplayName(),
                           what, perSecond),
               this);
  return 0.0f;
}

void RigidBody::ApplyProperties() {
  if (!world_) return;
  body_->setDamping(Damping(drag_), Damping(angularDrag_));
  int flags = body_->getFlags();
  if (gravity_) {
    body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(BulletMath::ToBt(world_->Gravity()));
  } else {
    // The flag keeps Bullet from giving the body the world's gravity when it is added or when that
    // gravity changes; the zero vector clears what it already holds.
    body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
    body_->setGravity(btVector3(0, 0, 0));
  }
  if (!kinematic_) body_->activate(true);
}

}  // namespace engine

// Binds the members rather than the setters, so loaded or edited values skip the range checks
// until CheckFields runs.
ENGINE_FIELDS(engine::RigidBody, engine::Component) {
  using engine::RigidBody;
  t.Field("mass", &RigidBody::mass_);
  t.Field("kinematic", &RigidBody::kinematic_);
  t.Field("gravity", &RigidBody::gravity_);
  t.Field("drag", &RigidBody::drag_);
  t.Field("angularDrag", &RigidBody::angularDrag_);
}
