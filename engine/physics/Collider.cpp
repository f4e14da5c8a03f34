/*
 * Turns a collider's local sizes and its object's scale into world-size shapes, one for the
 * engine's own queries and one for Bullet. Setters only report a change to the world, or leave and
 * rejoin it when the change needs more than a resize. Rescale must run after a change of size,
 * centre or scale, because Volume, ShapePose, PlaceShape and UpdateBulletShape read its result,
 * scaled_, and not the fields.
 */
#include "engine/physics/Collider.h"

#include "engine/assets/TypeRegistry.h"

#include <btBulletCollisionCommon.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

// The smallest size a shape is given, metres.
constexpr float kMinSize = 0.001f;

const char* KindName(ShapeKind kind) {
  switch (kind) {
    case ShapeKind::SPHERE:
      return "SphereCollider";
    case ShapeKind::CAPSULE:
      return "CapsuleCollider";
    case ShapeKind::BOX:
      return "BoxCollider";
  }
  return "Collider";
}

float MaxOf(Vec3 v) {
  return std::max(v.x, std::max(v.y, v.z));
}

}  // namespace

Collider::Collider(ShapeKind kind) : kind_(kind) {}

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

// A centre with a NaN or infinite component is refused whole, so the shape keeps its last
// placement.
void Collider::SetCenter(Vec3 center) {
  if (!IsFinite(center)) {
    Log::Error(fmt::format("{} on '{}': centre ({}, {}, {}) is not finite; kept the last one",
                           KindName(kind_), DisplayName(), center.x, center.y, center.z),
               this);
    return;
  }
  center_ = center;
  ShapeChanged();
}

void Collider::SetTrigger(bool trigger) {
  if (trigger_ == trigger) return;
  trigger_ = trigger;
  Rebuild();
}

// Not a plain getter: for a homeless collider it first has the world apply its pending changes, so
// the answer may differ from the body_ held before the call.
RigidBody* Collider::AttachedBody() const {
  // A collider whose body left finds its new one at the next sync; answer as that will.
  if (world_ && homeless_) world_->ApplyPending();
  return body_;
}

void Collider::OnEnabled() {
  Runtime* runtime = Owner().GetScene().GetRuntime();
  if (runtime) runtime->System<PhysicsSystem>().AddCollider(*this);
}

void Collider::OnDisabled() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
  if (world_) world_->RemoveCollider(*this);
}

// Edited fields are written past the setters, so the sizes are checked here, before the rebuild
// reads them.
void Collider::OnEdited() {
  CheckSizes();
  Rebuild();
}

void Collider::ShapeChanged() {
  if (world_) world_->ShapeChanged(*this);
}

void Collider::Rebuild() {
  if (!world_) return;
  // Kept in a local so that rejoining does not depend on what RemoveCollider leaves in world_.
  PhysicsSystem* world = world_;
  world->RemoveCollider(*this);
  world->AddCollider(*this);
}

float Collider::CheckedSize(float value, const char* what) const {
  // NaN fails the first comparison and infinity the second, so both end up as kMinSize like zero
  // and negatives do.
  if (value > 0.0f && std::isfinite(value)) return value;
  Log::Warning(fmt::format("{} on '{}': {} {} is not positive; using {}", KindName(kind_),
                           DisplayName(), what, value, kMinSize),
               this);
  return kMinSize;
}

// Sizes take the absolute scale, since a mirrored object still has positive extents, while the
// offset keeps the sign so that the centre moves to the mirrored side.
void Collider::Rescale() {
  const ColliderDims dims = Dims();
  const Vec3 scale = glm::abs(scale_);
  Scaled& s = scaled_;
  s = Scaled{};
  s.offset = center_ * scale_;
  s.axis = std::clamp(dims.axis, 0, 2);
  switch (kind_) {
    case ShapeKind::SPHERE:
      s.radius = std::max(dims.radius * MaxOf(scale), kMinSize);
      break;
    case ShapeKind::CAPSULE: {
      // The two axes other than the capsule's own, wrapping round. With radius 0.5, height 2, axis
      // 1 and scale (1, 2, 3), across is max(3, 1) = 3, the radius 1.5 and halfSegment 2 * 2 * 0.5
      // - 1.5 = 0.5. A height within the diameter gives 0, a sphere.
      const float across = std::max(scale[(s.axis + 1) % 3], scale[(s.axis + 2) % 3]);
      s.radius = std::max(dims.radius * across, kMinSize);
      s.halfSegment = std::max(0.0f, dims.height * scale[s.axis] * 0.5f - s.radius);
      break;
    }
    case ShapeKind::BOX:
      // These are half lengths, so the floor is halved too and no edge gets shorter than kMinSize.
      s.halfExtents = glm::max(dims.size * scale * 0.5f, Vec3(kMinSize * 0.5f));
      break;
  }
}

float Collider::Volume() const {
  constexpr float kPi = 3.14159265f;
  const Scaled& s = scaled_;
  switch (kind_) {
    case ShapeKind::SPHERE:
      return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    case ShapeKind::CAPSULE:
      // A cylinder between the end centres plus the two hemispheres as one sphere; with
      // halfSegment 0 only the sphere is left.
      return kPi * s.radius * s.radius * (2.0f * s.halfSegment + 4.0f / 3.0f * s.radius);
    case ShapeKind::BOX:
      return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
  }
  return 0.0f;
}

Pose Collider::ShapePose(const Pose& objectPose) const {
  return {objectPose.Apply(scaled_.offset), objectPose.rotation};
}

// Writes just the fields this kind uses, so the others keep old values and readers must go by
// shape_.kind. A sphere sets both segment ends to its centre, which makes it a capsule of no
// length.
void Collider::PlaceShape(const Pose& objectWorld) {
  const Scaled& s = scaled_;
  const Pose pose{objectWorld.Apply(s.offset), objectWorld.rotation};
  shape_.kind = kind_;
  shape_.center = pose.position;
  switch (kind_) {
    case ShapeKind::SPHERE:
      shape_.radius = s.radius;
      shape_.a = shape_.b = pose.position;
      break;
    case ShapeKind::CAPSULE: {
      Vec3 axis(0.0f);
      axis[s.axis] = 1.0f;
      const Vec3 half = pose.rotation * axis * s.halfSegment;
      shape_.radius = s.radius;
      shape_.a = pose.position - half;
      shape_.b = pose.position + half;
      break;
    }
    case ShapeKind::BOX:
      shape_.axes = glm::mat3_cast(pose.rotation);
      shape_.halfExtents = s.halfExtents;
      break;
  }
}

// Resizes in place where it can, which keeps the shape's address valid for whatever points at it.
// A new shape comes from the world's arena, so world_ must be set by then.
bool Collider::UpdateBulletShape() {
  const Scaled& s = scaled_;
  bool made = false;
  switch (kind_) {
    case ShapeKind::SPHERE:
      if (!bulletShape_) {
        bulletShape_ = BodyArena::MakeShape<btSphereShape>(world_->arena_, s.radius);
        made = true;
      } else {
        static_cast<btSphereShape&>(*bulletShape_).setUnscaledRadius(s.radius);
      }
      break;
    case ShapeKind::CAPSULE:
      if (!bulletShape_ || bulletAxis_ != s.axis) {
        // Bullet's capsule height runs between the end centres, not from tip to tip.
        const float height = 2.0f * s.halfSegment;
        if (s.axis == 0)
          bulletShape_ = BodyArena::MakeShape<btCapsuleShapeX>(world_->arena_, s.radius, height);
        else if (s.axis == 2)
          bulletShape_ = BodyArena::MakeShape<btCapsuleShapeZ>(world_->arena_, s.radius, height);
        else
          bulletShape_ = BodyArena::MakeShape<btCapsuleShape>(world_->arena_, s.radius, height);
        bulletAxis_ = s.axis;
        made = true;
      } else {
        // A capsule's margin is its radius; its base class keeps the dimensions.
        btVector3 dims(s.radius, s.radius, s.radius);
        dims[s.axis] = s.halfSegment;
        bulletShape_->setImplicitShapeDimensions(dims);
        // Named through the base class to get past the capsule's own setMargin, which need not
        // take the value.
        bulletShape_->btConvexInternalShape::setMargin(s.radius);
      }
      break;
    case ShapeKind::BOX: {
      const btVector3 half(s.halfExtents.x, s.halfExtents.y, s.halfExtents.z);
      if (!bulletShape_) {
        bulletShape_ = BodyArena::MakeShape<btBoxShape>(world_->arena_, half);
        made = true;
      } else {
        // As btBoxShape's constructor does: the margin lies inside the box and stays small
        // against its smallest side.
        const btScalar margin =
            std::min<btScalar>(CONVEX_DISTANCE_MARGIN, 0.1f * half[half.minAxis()]);
        bulletShape_->btConvexInternalShape::setMargin(margin);
        // Bullet adds the margin back around these dimensions. Half extents (0.1, 1, 1) give a
        // margin of min(0.04, 0.01) = 0.01 and store (0.09, 0.99, 0.99).
        bulletShape_->setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
      }
      break;
    }
  }
  bulletShape_->setUserPointer(this);
  return made;
}

}  // namespace engine

ENGINE_FIELDS(engine::Collider, engine::Component) {
  t.Field("center", &engine::Collider::center_);
  t.Field("trigger", &engine::Collider::trigger_);
}
