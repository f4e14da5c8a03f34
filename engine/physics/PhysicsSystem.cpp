#include "engine/physics/PhysicsSystem.h"

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BodyArena.h"
#include "engine/physics/BulletContext.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderQueries.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeWireframe.h"

namespace engine {
namespace {

// Asks for every cache line of `object` ahead of its use.
template <class T>
void PrefetchWhole(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (std::size_t offset = 0; offset < sizeof(T); offset += 64) __builtin_prefetch(bytes + offset);
}

// Relative placements closer than this are taken as unchanged: world positions carry float
// noise of this order, and a refit on every step would cost more than the error does.
bool CloseEnough(const Pose& a, const Pose& b) {
  const Vec3 d = a.position - b.position;
  const Vec4 p(a.rotation.x, a.rotation.y, a.rotation.z, a.rotation.w);
  const Vec4 q(b.rotation.x, b.rotation.y, b.rotation.z, b.rotation.w);
  const float turn = std::min(glm::dot(p - q, p - q), glm::dot(p + q, p + q));
  return glm::dot(d, d) < 1e-8f && turn < 1e-8f;
}

bool SameScale(Vec3 a, Vec3 b) {
  const Vec3 d = glm::abs(a - b);
  return d.x < 1e-6f && d.y < 1e-6f && d.z < 1e-6f;
}

Pose PoseOf(const Transform& transform) {
  return {transform.Position(), transform.Rotation()};
}

// Takes `item` out of `list`, moving the last item into its slot (and that item's mark with it,
// when the list's slots are marked).
template <class T>
void EraseSlot(std::vector<T*>& list, T& item, int T::*slot, SlotMarks* marks = nullptr) {
  const int index = item.*slot;
  const int lastIndex = static_cast<int>(list.size()) - 1;
  if (marks) {
    marks->Unmark(index);
    if (index != lastIndex) marks->Move(lastIndex, index);
  }
  T* last = list.back();
  list[index] = last;
  last->*slot = index;
  list.pop_back();
  item.*slot = -1;
}

}  // namespace

PhysicsSystem::PhysicsSystem(Runtime& runtime)
    : runtime_(runtime),
      bullet_(std::make_unique<BulletContext>()),
      arena_(std::make_shared<BodyArena>()) {
  bullet_->World().setGravity(BulletMath::ToBt(gravity_));
  for (auto* list : {&homeless_, &reshaped_, &scratch_}) list->reserve(64);
  rebuilds_.reserve(64);
  touched_.reserve(256);
  writeOrder_.reserve(256);
  pendingJoints_.reserve(64);
}

PhysicsSystem::~PhysicsSystem() {
  // The runtime clears its scene first, so this only matters for components left behind.
  btDiscreteDynamicsWorld& world = bullet_->World();
  for (Joint* joint : joints_) {
    if (joint->constraint_) world.removeConstraint(joint->constraint_.get());
    joint->constraint_.reset();
    joint->world_ = nullptr;
  }
  for (RigidBody* body : bodies_) {
    world.removeRigidBody(body->body_.get());
    body->moveWatch_.Stop();
    body->world_ = nullptr;
  }
  for (Collider* collider : colliders_) {
    collider->moveWatch_.Stop();
    if (collider->staticInWorld_) world.removeCollisionObject(collider->staticObject_.get());
    collider->staticInWorld_ = false;
    collider->body_ = nullptr;
    collider->world_ = nullptr;
  }
}

std::uint64_t& PhysicsSystem::StampOf(const RigidBody& body) {
  return bodySlots_[static_cast<std::size_t>(body.worldSlot_)].stamp;
}

std::uint64_t& PhysicsSystem::StampOf(const Collider& collider) {
  return colliderSlots_[static_cast<std::size_t>(collider.worldSlot_)].stamp;
}

PhysicsSystem& PhysicsSystem::Current() {
  return Runtime::Require().System<PhysicsSystem>();
}

btDiscreteDynamicsWorld& PhysicsSystem::BulletWorld() {
  return bullet_->World();
}

void PhysicsSystem::SetGravity(Vec3 gravity) {
  if (!IsFinite(gravity)) {
    Log::Error("PhysicsWorld: gravity is not finite; kept the last one");
    return;
  }
  gravity_ = gravity;
  bullet_->World().setGravity(BulletMath::ToBt(gravity));
  for (RigidBody* body : bodies_) body->ApplyProperties();
}

int PhysicsSystem::ConnectedJointCount() const {
  return static_cast<int>(std::count_if(joints_.begin(), joints_.end(),
                                        [](const Joint* joint) { return joint->Connected(); }));
}

// ---------------------------------------------------------------------------------------------
// Membership

void PhysicsSystem::AddBody(RigidBody& body) {
  if (body.world_) return;
  SceneObject& owner = body.Owner();
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    auto* other = dynamic_cast<RigidBody*>(owner.ComponentAt(i));
    if (other && other != &body && other->world_ == this) {
      Log::Warning(
          fmt::format("'{}' already has a RigidBody; the second one is ignored", owner.name),
          &body);
      return;
    }
  }
  if (!body.body_) {
    body.compound_ = std::make_unique<btCompoundShape>(false);
    body.empty_ = std::make_unique<btEmptyShape>();
    body.body_ = BodyArena::Make(arena_, body.empty_.get());
    body.body_->setUserPointer(&owner);
  }
  body.CheckFields();
  body.transform_ = &body.GetTransform();
  const Transform& transform = *body.transform_;
  Pose pose = PoseOf(transform);
  const std::uint64_t stamp = transform.ChangeStamp();
  if (!pose.Finite()) {
    Log::Error(fmt::format("RigidBody on '{}': position or rotation is not finite; placed at the "
                           "origin",
                           owner.name),
               &body);
    pose = Pose{};
  }
  body.pose_ = pose;
  body.scale_ = transform.LossyScale();
  body.com_ = Vec3(0.0f);
  const btTransform center = BulletMath::ToBt(body.CenterPose());
  body.body_->setWorldTransform(center);
  body.body_->setInterpolationWorldTransform(center);
  body.body_->setLinearVelocity(body.kinematic_ ? btVector3(0, 0, 0)
                                                : BulletMath::ToBt(body.velocity_));
  body.body_->setAngularVelocity(body.kinematic_ ? btVector3(0, 0, 0)
                                                 : BulletMath::ToBt(body.spin_));
  body.depth_ = 0;
  for (const SceneObject* o = owner.Parent(); o; o = o->Parent()) ++body.depth_;

  body.world_ = this;
  body.worldSlot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&body);
  bodySlots_.push_back(BodySlot{body.transform_, stamp, &body, body.body_.get()});
  movedBodies_.Reserve(static_cast<int>(bodies_.size()));
  body.moveWatch_.Start(*body.transform_, movedBodies_, body.worldSlot_);
  AddToBullet(body);
  ClaimColliders(body);
  MarkRebuild(body);
  if (!body.kinematic_) orderDirty_ = true;
}

void PhysicsSystem::RemoveBody(RigidBody& body) {
  if (body.world_ != this) return;
  while (!body.joints_.empty()) DisconnectJoint(*body.joints_.back(), true);
  body.velocity_ = body.Velocity();
  body.spin_ = body.Spin();
  RemoveFromBullet(body);
  // Its colliders find a new home at the next sync: when a whole hierarchy goes, they go too
  // before that, and nothing is rebuilt in between.
  for (Collider* collider : body.colliders_) {
    collider->body_ = nullptr;
    collider->childIndex_ = -1;
    if (!collider->homeless_) {
      collider->homeless_ = true;
      homeless_.push_back(collider);
    }
  }
  body.colliders_.clear();
  while (body.compound_->getNumChildShapes() > 0)
    body.compound_->removeChildShapeByIndex(body.compound_->getNumChildShapes() - 1);
  body.body_->setCollisionShape(body.empty_.get());
  if (body.rebuild_) std::erase(rebuilds_, &body);
  if (body.touched_) std::erase(touched_, &body);
  body.rebuild_ = body.touched_ = false;
  std::erase(writeOrder_, &body);
  body.moveWatch_.Stop();
  const auto slot = static_cast<std::size_t>(body.worldSlot_);
  EraseSlot(bodies_, body, &RigidBody::worldSlot_, &movedBodies_);
  bodySlots_[slot] = bodySlots_.back();
  bodySlots_.pop_back();
  body.world_ = nullptr;
  pending_ = true;
}

void PhysicsSystem::AddCollider(Collider& collider) {
  if (collider.world_) return;
  collider.CheckSizes();
  collider.world_ = this;
  collider.worldSlot_ = static_cast<int>(colliders_.size());
  colliders_.push_back(&collider);
  collider.transform_ = &collider.GetTransform();
  colliderSlots_.push_back(ColliderSlot{collider.transform_, 0, &collider});
  if (collider.trigger_) {
    collider.triggerSlot_ = static_cast<int>(triggerColliders_.size());
    triggerColliders_.push_back(&collider);
  }
  movedColliders_.Reserve(static_cast<int>(colliders_.size()));
  Attach(collider, FindBodyFor(collider));
}

void PhysicsSystem::RemoveCollider(Collider& collider) {
  if (collider.world_ != this) return;
  if (collider.homeless_) std::erase(homeless_, &collider);
  if (collider.shapeDirty_) std::erase(reshaped_, &collider);
  collider.homeless_ = collider.shapeDirty_ = false;
  Detach(collider);
  tree_.Remove(collider.leaf_);
  collider.leaf_ = nullptr;
  collider.moveWatch_.Stop();
  const auto slot = static_cast<std::size_t>(collider.worldSlot_);
  EraseSlot(colliders_, collider, &Collider::worldSlot_, &movedColliders_);
  colliderSlots_[slot] = colliderSlots_.back();
  colliderSlots_.pop_back();
  if (collider.triggerSlot_ >= 0) EraseSlot(triggerColliders_, collider, &Collider::triggerSlot_);
  collider.world_ = nullptr;
}

void PhysicsSystem::AddJoint(Joint& joint) {
  if (joint.world_) return;
  joint.world_ = this;
  joint.worldSlot_ = static_cast<int>(joints_.size());
  joints_.push_back(&joint);
  joint.pending_ = true;
  pendingJoints_.push_back(&joint);
  pending_ = true;
}

void PhysicsSystem::RemoveJoint(Joint& joint) {
  if (joint.world_ != this) return;
  if (joint.constraint_) DisconnectJoint(joint, false);
  if (joint.pending_) std::erase(pendingJoints_, &joint);
  joint.pending_ = false;
  EraseSlot(joints_, joint, &Joint::worldSlot_);
  joint.world_ = nullptr;
}

void PhysicsSystem::ShapeChanged(Collider& collider) {
  if (!collider.shapeDirty_) {
    collider.shapeDirty_ = true;
    reshaped_.push_back(&collider);
  }
  pending_ = true;
}

void PhysicsSystem::KinematicChanged(RigidBody& body) {
  if (body.world_ != this) return;
  // Bullet sorts bodies into its lists when they are added: switching means leaving and coming
  // back. Joints stay attached to the Bullet bodies throughout.
  RemoveFromBullet(body);
  AddToBullet(body);
  bullet_->World().BodyChanged(*body.body_);
  body.body_->setInterpolationWorldTransform(body.body_->getWorldTransform());
  MarkRebuild(body);
  orderDirty_ = true;
}

void PhysicsSystem::MassChanged(RigidBody& body) {
  if (body.world_ == this) MarkRebuild(body);
}

// ---------------------------------------------------------------------------------------------
// Attachment

RigidBody* PhysicsSystem::FindBodyFor(const Collider& collider) const {
  for (const SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
    for (int i = 0; i < o->ComponentCount(); ++i) {
      auto* body = dynamic_cast<RigidBody*>(o->ComponentAt(i));
      if (body && body->world_ == this) return body;
    }
  }
  return nullptr;
}

void PhysicsSystem::Attach(Collider& collider, RigidBody* body) {
  const Transform& transform = *collider.transform_;
  Pose objectWorld = PoseOf(transform);
  collider.scale_ = transform.LossyScale();
  StampOf(collider) = transform.ChangeStamp();
  if (!objectWorld.Finite() || !IsFinite(collider.scale_)) {
    Log::Error(fmt::format("Collider on '{}': position, rotation or scale is not finite; placed at "
                           "the origin",
                           collider.DisplayName()),
               &collider);
    objectWorld = Pose{};
    collider.scale_ = Vec3(1.0f);
  }
  collider.Rescale();
  collider.body_ = body;
  // One on its body's own object moves exactly when the body does: the body's push marks it
  // when it needs a push of its own, so only the others watch their transforms (in a crowd of
  // characters that halves the work of every bone's move).
  if (body && collider.transform_ == body->transform_)
    collider.moveWatch_.Stop();
  else
    collider.moveWatch_.Start(*collider.transform_, movedColliders_, collider.worldSlot_);
  if (!collider.trigger_) collider.UpdateBulletShape();
  if (body) {
    // Relative to the body's transform as it stands now; placed from the body's synced pose.
    collider.local_ = &collider.Owner() == &body->Owner()
                          ? Pose{}
                          : PoseOf(*body->transform_).Inverse() * objectWorld;
    body->colliders_.push_back(&collider);
    if (!collider.trigger_) {
      Pose child = collider.ShapePose(collider.local_);
      child.position -= body->com_;
      body->compound_->addChildShape(BulletMath::ToBt(child), collider.bulletShape_.get());
      collider.childIndex_ = body->compound_->getNumChildShapes() - 1;
    }
    collider.PlaceShape(body->pose_ * collider.local_);
    MarkRebuild(*body);
  } else {
    collider.local_ = objectWorld;
    if (!collider.trigger_) PlaceStatic(collider);
    collider.PlaceShape(objectWorld);
  }
  if (collider.leaf_)
    tree_.Update(collider.leaf_, collider.shape_.Bounds());
  else
    collider.leaf_ = tree_.Insert(collider.shape_.Bounds(), &collider);
}

void PhysicsSystem::Detach(Collider& collider) {
  if (RigidBody* body = collider.body_) {
    std::erase(body->colliders_, &collider);
    // The body may be simulating with this collider's own shape, which may go with it.
    if (body->body_->getCollisionShape() == collider.bulletShape_.get())
      SetBulletShape(*body, body->empty_.get());
    if (collider.childIndex_ >= 0) {
      // Bullet moves the last child into the freed index.
      const int last = body->compound_->getNumChildShapes() - 1;
      body->compound_->removeChildShapeByIndex(collider.childIndex_);
      for (Collider* other : body->colliders_)
        if (other->childIndex_ == last) other->childIndex_ = collider.childIndex_;
      body->compound_->recalculateLocalAabb();
    }
    MarkRebuild(*body);
  } else if (collider.staticInWorld_) {
    bullet_->World().removeCollisionObject(collider.staticObject_.get());
    collider.staticInWorld_ = false;
  }
  collider.body_ = nullptr;
  collider.childIndex_ = -1;
}

void PhysicsSystem::ClaimColliders(RigidBody& body) {
  scratch_.clear();
  body.Owner().FindAllDown<Collider>(scratch_, false);
  for (Collider* collider : scratch_) {
    if (collider->world_ != this || collider->homeless_) continue;
    const RigidBody* current = collider->body_;
    // The new body is nearer when the collider had none (nothing joined lay between them) or
    // when its body sits above the new one.
    const bool nearer = !current || (current != &body && &current->Owner() != &body.Owner() &&
                                     body.Owner().IsBelow(&current->Owner()));
    if (!nearer) continue;
    Detach(*collider);
    Attach(*collider, &body);
  }
  scratch_.clear();
}

// ---------------------------------------------------------------------------------------------
// Bullet side

void PhysicsSystem::AddToBullet(RigidBody& body) {
  btRigidBody& rigid = *body.body_;
  const int flags = rigid.getCollisionFlags();
  if (body.kinematic_) {
    rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    rigid.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    rigid.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    rigid.setMassProps(body.mass_, BulletMath::ToBt(body.inertia_ * body.mass_));
    rigid.forceActivationState(ACTIVE_TAG);
    rigid.setDeactivationTime(0.0f);
  }
  rigid.updateInertiaTensor();
  bullet_->World().addRigidBody(&rigid);
  body.ApplyProperties();
}

void PhysicsSystem::RemoveFromBullet(RigidBody& body) {
  bullet_->World().removeRigidBody(body.body_.get());
}

void PhysicsSystem::PlaceStatic(Collider& collider) {
  if (!collider.staticObject_) {
    collider.staticObject_ = std::make_unique<btCollisionObject>();
    collider.staticObject_->setUserPointer(&collider.Owner());
  }
  btCollisionObject& object = *collider.staticObject_;
  if (object.getCollisionShape() != collider.bulletShape_.get())
    object.setCollisionShape(collider.bulletShape_.get());
  object.setWorldTransform(BulletMath::ToBt(collider.ShapePose(collider.local_)));
  if (!collider.staticInWorld_) {
    bullet_->World().addCollisionObject(
        &object, btBroadphaseProxy::StaticFilter,
        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    collider.staticInWorld_ = true;
  } else {
    bullet_->World().updateSingleAabb(&object);
  }
}

void PhysicsSystem::MarkRebuild(RigidBody& body) {
  if (!body.rebuild_) {
    body.rebuild_ = true;
    rebuilds_.push_back(&body);
  }
  pending_ = true;
}

void PhysicsSystem::Touch(RigidBody& body) {
  if (!body.touched_) {
    body.touched_ = true;
    touched_.push_back(&body);
  }
}

void PhysicsSystem::RefreshBody(RigidBody& body) {
  for (Collider* collider : body.colliders_) {
    collider->PlaceShape(body.pose_ * collider->local_);
    tree_.Update(collider->leaf_, collider->shape_.Bounds());
  }
}

btCollisionShape* PhysicsSystem::SimulatedShape(RigidBody& body) {
  // One solid collider, unturned against the body, is simulated as itself: the centre of mass
  // is its centre, so it needs no offset. Bullet then pairs it with plain convex algorithms
  // from its pools, where a compound would make and free its own child algorithms and pair
  // caches whenever a contact begins or ends.
  const Collider* only = nullptr;
  int solids = 0;
  for (const Collider* collider : body.colliders_) {
    if (collider->childIndex_ < 0) continue;
    only = collider;
    ++solids;
  }
  if (solids == 0) return body.empty_.get();
  if (solids == 1 && std::abs(only->local_.rotation.w) > 1.0f - 1e-6f)
    return only->bulletShape_.get();
  return body.compound_.get();
}

void PhysicsSystem::SetBulletShape(RigidBody& body, btCollisionShape* shape) {
  btRigidBody& rigid = *body.body_;
  if (rigid.getCollisionShape() == shape) return;
  rigid.setCollisionShape(shape);
  // Pairs made for the old shape hold algorithms for its type.
  if (rigid.getBroadphaseHandle())
    bullet_->World().getPairCache()->cleanProxyFromPairs(rigid.getBroadphaseHandle(),
                                                         bullet_->World().getDispatcher());
}

void PhysicsSystem::RebuildBody(RigidBody& body) {
  btCompoundShape& compound = *body.compound_;
  // Centre of mass: the solid shapes' centres weighted by volume.
  float volume = 0.0f;
  Vec3 weighted(0.0f);
  for (const Collider* collider : body.colliders_) {
    if (collider->childIndex_ < 0) continue;
    const float v = collider->Volume();
    weighted += collider->ShapePose(collider->local_).position * v;
    volume += v;
  }
  const Vec3 oldCom = body.com_;
  body.com_ = volume > 0.0f ? weighted / volume : Vec3(0.0f);
  for (const Collider* collider : body.colliders_) {
    if (collider->childIndex_ < 0) continue;
    Pose child = collider->ShapePose(collider->local_);
    child.position -= body.com_;
    compound.updateChildTransform(collider->childIndex_, BulletMath::ToBt(child), false);
  }
  compound.recalculateLocalAabb();
  btRigidBody& rigid = *body.body_;
  SetBulletShape(body, SimulatedShape(body));
  // Keep the object where it is: Bullet's placement moves with the centre of mass, and the
  // motion since the last step (a kinematic body's velocity) is kept.
  const Pose center = body.CenterPose();
  const Vec3 shift = center.rotation * (body.com_ - oldCom);
  btTransform previous = rigid.getInterpolationWorldTransform();
  previous.setOrigin(previous.getOrigin() + BulletMath::ToBt(shift));
  rigid.setWorldTransform(BulletMath::ToBt(center));
  rigid.setInterpolationWorldTransform(previous);
  // Inertia per kilogram, from the compound's box (Bullet's own estimate); a bare body gets
  // that of a ball of half a metre.
  btVector3 inertia(0.1f, 0.1f, 0.1f);
  if (compound.getNumChildShapes() > 0) compound.calculateLocalInertia(1.0f, inertia);
  body.inertia_ = BulletMath::FromBt(inertia);
  if (!body.kinematic_) {
    rigid.setMassProps(body.mass_, BulletMath::ToBt(body.inertia_ * body.mass_));
    rigid.updateInertiaTensor();
    rigid.activate(true);
  }
  for (Joint* joint : body.joints_) UpdateJointFrames(*joint);
  RefreshBody(body);
  if (rigid.getBroadphaseHandle()) bullet_->World().updateSingleAabb(&rigid);
  body.rebuild_ = false;
}

// ---------------------------------------------------------------------------------------------
// Joints

bool PhysicsSystem::ConnectJoint(Joint& joint) {
  RigidBody* a = joint.Owner().Get<RigidBody>();
  if (!a || a->world_ != this) return false;
  RigidBody* b = nullptr;
  if (joint.connectedBody_.IsSet()) {
    b = joint.connectedBody_.TryGet();
    if (!b || b->world_ != this) return false;
    if (b == a) {
      Log::Warning(fmt::format("Joint on '{}' is connected to its own body; it holds nothing",
                               joint.DisplayName()),
                   &joint);
      return false;
    }
  }
  if (!joint.framesValid_)
    joint.ComputeFrames(a->pose_, b ? &b->pose_ : nullptr, joint.GetTransform().LossyScale());
  const btTransform frameA =
      BulletMath::ToBt(Pose{joint.frameA_.position - a->com_, joint.frameA_.rotation});
  if (b) {
    const btTransform frameB =
        BulletMath::ToBt(Pose{joint.frameB_.position - b->com_, joint.frameB_.rotation});
    joint.constraint_ =
        std::make_unique<btConeTwistConstraint>(*a->body_, *b->body_, frameA, frameB);
  } else {
    joint.constraint_ = std::make_unique<btConeTwistConstraint>(*a->body_, frameA);
    joint.constraint_->setFrames(frameA, BulletMath::ToBt(joint.frameB_));
  }
  joint.ApplyLimits();
  // Bullet's default corrects a fifth of a joint's drift per step: ragdoll limbs would stretch
  // visibly when they land.
  for (int axis = 0; axis < 3; ++axis) joint.constraint_->setParam(BT_CONSTRAINT_ERP, 0.8f, axis);
  bullet_->World().addConstraint(joint.constraint_.get(), true);
  joint.body_ = a;
  joint.other_ = b;
  a->joints_.push_back(&joint);
  if (b) b->joints_.push_back(&joint);
  return true;
}

void PhysicsSystem::DisconnectJoint(Joint& joint, bool keepWaiting) {
  if (joint.constraint_) {
    bullet_->World().removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
  }
  if (joint.body_) std::erase(joint.body_->joints_, &joint);
  if (joint.other_) std::erase(joint.other_->joints_, &joint);
  joint.body_ = joint.other_ = nullptr;
  if (keepWaiting && !joint.pending_) {
    joint.pending_ = true;
    pendingJoints_.push_back(&joint);
    pending_ = true;
  }
}

void PhysicsSystem::UpdateJointFrames(Joint& joint) {
  if (!joint.constraint_) return;
  const btTransform frameA =
      BulletMath::ToBt(Pose{joint.frameA_.position - joint.body_->com_, joint.frameA_.rotation});
  const btTransform frameB =
      joint.other_ ? BulletMath::ToBt(
                         Pose{joint.frameB_.position - joint.other_->com_, joint.frameB_.rotation})
                   : BulletMath::ToBt(joint.frameB_);
  joint.constraint_->setFrames(frameA, frameB);
}

// ---------------------------------------------------------------------------------------------
// Keeping up with the scene

void PhysicsSystem::ApplyPending() {
  if (!pending_) return;
  pending_ = false;
  for (Collider* collider : homeless_) {
    collider->homeless_ = false;
    Attach(*collider, FindBodyFor(*collider));
  }
  homeless_.clear();
  for (Collider* collider : reshaped_) {
    collider->shapeDirty_ = false;
    collider->Rescale();
    if (!collider->trigger_) collider->UpdateBulletShape();
    if (collider->body_) {
      MarkRebuild(*collider->body_);
    } else {
      if (!collider->trigger_) PlaceStatic(*collider);
      collider->PlaceShape(collider->local_);
      tree_.Update(collider->leaf_, collider->shape_.Bounds());
    }
  }
  reshaped_.clear();
  for (RigidBody* body : rebuilds_) RebuildBody(*body);
  rebuilds_.clear();
  pending_ = false;
  for (std::size_t i = 0; i < pendingJoints_.size();) {
    Joint& joint = *pendingJoints_[i];
    if (ConnectJoint(joint)) {
      joint.pending_ = false;
      pendingJoints_[i] = pendingJoints_.back();
      pendingJoints_.pop_back();
    } else {
      ++i;
    }
  }
  if (orderDirty_) SortWriteOrder();
}

void PhysicsSystem::SortWriteOrder() {
  writeOrder_.clear();
  for (RigidBody* body : bodies_)
    if (!body->kinematic_) writeOrder_.push_back(body);
  // Parents first: a child's world pose is written after its parent's.
  std::sort(writeOrder_.begin(), writeOrder_.end(), [](const RigidBody* a, const RigidBody* b) {
    return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->InstanceId() < b->InstanceId();
  });
  orderDirty_ = false;
}

void PhysicsSystem::SyncTransforms() {
  ApplyPending();
  if (!movedBodies_.Any() && !movedColliders_.Any()) return;
  PushMoved();
  ApplyPending();
}

void PhysicsSystem::PushMoved() {
  // Only what moved since the last sync, in list order: bodies first (colliders are placed
  // from their bodies' poses), each list in the order of its slots, as a walk over all of them
  // would push them. A mark whose stamp is already synced (a pose written back) is passed over.
  // In a crowd most bodies move every frame: the ones a few slots on are asked for ahead of
  // their turn (a wasted request when they did not move costs little).
  // The packed slots hold each body's transform, body and Bullet object: those eight slots on
  // are asked for at once, loads that wait on nothing; the collider list of a nearer one and
  // the colliders of a nearer one still, which are reached through the body.
  const std::size_t bodies = bodySlots_.size();
  const BodySlot* slots = bodySlots_.data();
  movedBodies_.TakeEach([this, slots, bodies](int slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (at + 8 < bodies) {
      const BodySlot& far = slots[at + 8];
      PrefetchWhole(far.transform);
      PrefetchWhole(far.body);
      // Bullet's body: its placement is written, and the count of its changes beside it.
      const btCollisionObject* rigid = far.rigid;
      __builtin_prefetch(&rigid->getWorldTransform(), 1);
      __builtin_prefetch(&rigid->getWorldTransform().getOrigin(), 1);
      __builtin_prefetch(reinterpret_cast<const char*>(rigid) + sizeof(btCollisionObject) - 32, 1);
    }
    if (at + 4 < bodies) __builtin_prefetch(slots[at + 4].body->colliders_.data());
    if (at + 2 < bodies)
      for (const Collider* collider : slots[at + 2].body->colliders_)
        __builtin_prefetch(&collider->transform_);
    const BodySlot& here = slots[at];
    if (here.transform->ChangeStamp() != here.stamp)
      PushBody(*here.body);
    else
      MarkOwnColliders(*here.body);
  });
  const std::size_t colliders = colliderSlots_.size();
  const ColliderSlot* colliderSlots = colliderSlots_.data();
  movedColliders_.TakeEach([this, colliderSlots, colliders](int slot) {
    const auto at = static_cast<std::size_t>(slot);
    if (at + 4 < colliders) PrefetchWhole(colliderSlots[at + 4].transform);
    const ColliderSlot& here = colliderSlots[at];
    if (here.transform->ChangeStamp() != here.stamp) PushCollider(*here.collider);
  });
  // The bodies and their colliders lie all over the heap: ask for the next ones ahead of
  // their turn, a body first, then its collider list, then its colliders.
  const std::size_t touched = touched_.size();
  for (std::size_t i = 0; i < touched; ++i) {
    if (i + 6 < touched) {
      __builtin_prefetch(&touched_[i + 6]->pose_);
      __builtin_prefetch(&touched_[i + 6]->touched_);
    }
    if (i + 4 < touched) __builtin_prefetch(touched_[i + 4]->colliders_.data());
    if (i + 2 < touched)
      for (const Collider* collider : touched_[i + 2]->colliders_) {
        __builtin_prefetch(&collider->leaf_);
        __builtin_prefetch(&collider->shape_, 1);
        __builtin_prefetch(reinterpret_cast<const char*>(&collider->shape_) + 64, 1);
      }
    // Then the tree's leaves, which the refresh reads to see whether the new box still fits.
    if (i + 1 < touched)
      for (const Collider* collider : touched_[i + 1]->colliders_)
        __builtin_prefetch(collider->leaf_);
    RigidBody* body = touched_[i];
    body->touched_ = false;
    if (!body->rebuild_) RefreshBody(*body);
  }
  touched_.clear();
}

void PhysicsSystem::PushBody(RigidBody& body) {
  const Transform& transform = *body.transform_;
  const Pose pose = PoseOf(transform);
  std::uint64_t& stamp = StampOf(body);
  stamp = transform.ChangeStamp();
  if (!pose.Finite()) {
    Log::Error(fmt::format("RigidBody on '{}': position or rotation is not finite; kept the last "
                           "pose",
                           body.DisplayName()),
               &body);
    MarkOwnColliders(body);
    return;
  }
  body.pose_ = pose;
  const Vec3 scale = transform.LossyScale();
  if (!SameScale(scale, body.scale_)) {
    // Its colliders' shapes and offsets scale with it: have them pushed too.
    body.scale_ = scale;
    for (Collider* collider : body.colliders_) {
      StampOf(*collider) = 0;
      movedColliders_.Mark(collider->worldSlot_);
    }
  }
  const btTransform center = BulletMath::ToBt(body.CenterPose());
  body.body_->setWorldTransform(center);
  // A kinematic body keeps its previous placement so that the step derives its velocity.
  if (!body.kinematic_) {
    body.body_->setInterpolationWorldTransform(center);
    body.body_->activate(true);
  }
  Touch(body);
  // A collider on the body's own object moved with it and sits where it sat: its push would
  // only touch the body again. Settled here, while both are at hand, unless it needs its
  // shape rescaled (left to the collider pass, in its turn).
  if (!IsFinite(body.scale_)) {
    MarkOwnColliders(body);
    return;
  }
  // (A settled one left marked from before is passed over by the collider pass: its stamp is
  // the transform's.)
  for (Collider* collider : body.colliders_) {
    if (collider->transform_ != body.transform_) continue;
    std::uint64_t& own = StampOf(*collider);
    if (own == stamp) continue;
    if (SameScale(collider->scale_, body.scale_))
      own = stamp;
    else
      movedColliders_.Mark(collider->worldSlot_);
  }
}

void PhysicsSystem::MarkOwnColliders(RigidBody& body) {
  // They watch nothing themselves: where their transform moved, they are marked as its
  // watchers would have been, for the collider pass to push them in their turn.
  for (Collider* collider : body.colliders_)
    if (collider->transform_ == body.transform_ &&
        StampOf(*collider) != body.transform_->ChangeStamp())
      movedColliders_.Mark(collider->worldSlot_);
}

void PhysicsSystem::PushCollider(Collider& collider) {
  const Transform& transform = *collider.transform_;
  StampOf(collider) = transform.ChangeStamp();
  // Caught up: the transform tells of its next move only once its placement has been read.
  (void)transform.LocalToWorld();
  RigidBody* body = collider.body_;
  // Placement relative to the body: nothing on its own object; from the local transform for a
  // direct child (the common bone layout, without computing world matrices); from world
  // poses further down. A static collider's is its world pose.
  Pose placement;
  Vec3 scale;
  if (body && collider.transform_ == body->transform_) {
    scale = body->scale_;
  } else if (body && collider.Owner().Parent() == &body->Owner()) {
    scale = body->scale_ * transform.LocalScale();
    placement = {body->scale_ * transform.LocalPosition(), transform.LocalRotation()};
  } else {
    scale = transform.LossyScale();
    placement = PoseOf(transform);
    if (body) placement = body->pose_.Inverse() * placement;
  }
  if (!placement.Finite() || !IsFinite(scale)) {
    Log::Error(fmt::format("Collider on '{}': position, rotation or scale is not finite; kept the "
                           "last placement",
                           collider.DisplayName()),
               &collider);
    return;
  }
  const bool rescaled = !SameScale(scale, collider.scale_);
  if (rescaled) {
    collider.scale_ = scale;
    collider.Rescale();
    if (!collider.trigger_) collider.UpdateBulletShape();
  }
  if (body) {
    if (rescaled || !CloseEnough(placement, collider.local_)) {
      collider.local_ = placement;
      MarkRebuild(*body);
    }
    Touch(*body);
    return;
  }
  collider.local_ = placement;
  if (!collider.trigger_) PlaceStatic(collider);
  collider.PlaceShape(placement);
  tree_.Update(collider.leaf_, collider.shape_.Bounds());
}

void PhysicsSystem::Step(float stepLength) {
  SyncTransforms();
  if (stepLength > 0.0f) bullet_->World().stepSimulation(stepLength, 0, stepLength);
  // The poses written back move whatever hangs below the dynamic bodies too (a kinematic
  // part, say): their marks stay for the next sync.
  WriteBack();
  tree_.Optimize();
  triggers_.Update(triggerColliders_, tree_);
  triggers_.Deliver();
}

void PhysicsSystem::WriteBack() {
  for (RigidBody* body : writeOrder_) {
    btRigidBody& rigid = *body->body_;
    if (!rigid.isActive()) continue;
    const Pose center = BulletMath::FromBt(rigid.getWorldTransform());
    const Pose pose{center.position - center.rotation * body->com_, center.rotation};
    if (!pose.Finite() || !IsFinite(BulletMath::FromBt(rigid.getLinearVelocity()))) {
      Log::Error(fmt::format("RigidBody on '{}': the simulation went out of range; put back at its "
                             "last pose and stopped",
                             body->DisplayName()),
                 body);
      rigid.setWorldTransform(BulletMath::ToBt(body->CenterPose()));
      rigid.setInterpolationWorldTransform(rigid.getWorldTransform());
      rigid.setLinearVelocity(btVector3(0, 0, 0));
      rigid.setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    body->pose_ = pose;
    Transform& transform = *body->transform_;
    transform.SetPositionAndRotation(pose.position, SafeNormalize(pose.rotation));
    // Reading the pose back cleans the transform, so later moves of its parents stamp it again.
    (void)transform.LocalToWorld();
    StampOf(*body) = transform.ChangeStamp();
    for (Collider* collider : body->colliders_) {
      collider->PlaceShape(pose * collider->local_);
      tree_.Update(collider->leaf_, collider->shape_.Bounds());
      const Transform& own = *collider->transform_;
      (void)own.LocalToWorld();
      StampOf(*collider) = own.ChangeStamp();
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Queries

void PhysicsSystem::PrepareQuery() {
  if (autoSyncTransforms)
    SyncTransforms();
  else
    ApplyPending();
}

int PhysicsSystem::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              std::uint32_t mask, std::span<Hit> hits, QueryTriggers triggers) {
  PrepareQuery();
  return ColliderQueries::SphereCast(tree_, origin, radius, direction, maxDistance, mask, hits,
                                     triggers);
}

int PhysicsSystem::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                              std::span<Hit> hits) {
  return SphereCast(origin, radius, direction, maxDistance, Layers::DefaultQueryMask(), hits);
}

int PhysicsSystem::OverlapCapsule(Vec3 p0, Vec3 p1, float radius, std::uint32_t mask,
                                  std::span<Collider*> results, QueryTriggers triggers) {
  PrepareQuery();
  return ColliderQueries::OverlapCapsule(tree_, p0, p1, radius, mask, results, triggers);
}

int PhysicsSystem::OverlapCapsule(Vec3 p0, Vec3 p1, float radius, std::span<Collider*> results) {
  return OverlapCapsule(p0, p1, radius, Layers::DefaultQueryMask(), results);
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, Hit& hit,
                            std::uint32_t mask, QueryTriggers triggers) {
  PrepareQuery();
  return ColliderQueries::Raycast(tree_, origin, direction, maxDistance, hit, mask, triggers);
}

bool PhysicsSystem::Raycast(Vec3 origin, Vec3 direction, float maxDistance, Hit& hit) {
  return Raycast(origin, direction, maxDistance, hit, Layers::DefaultQueryMask());
}

void PhysicsSystem::DrawShapes(PhysicsDebugDraw& draw) const {
  for (const Collider* collider : colliders_) {
    Colour colour(0.6f, 0.6f, 0.6f, 1.0f);
    if (collider->trigger_) {
      colour = Colour(1.0f, 0.85f, 0.1f, 1.0f);
    } else if (const RigidBody* body = collider->body_) {
      if (body->kinematic_)
        colour = Colour(0.3f, 0.5f, 1.0f, 1.0f);
      else if (body->body_->isActive())
        colour = Colour(0.2f, 0.9f, 0.3f, 1.0f);
      else
        colour = Colour(0.1f, 0.45f, 0.15f, 1.0f);
    }
    ShapeWireframe::Draw(collider->shape_, colour, draw);
  }
}

}  // namespace engine
