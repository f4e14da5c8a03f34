#include "game/enemies/ScaleCollider.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

namespace {

// Colliders take no size of 0; "nothing" is this much.
constexpr float kNothing = 1e-4f;

}  // namespace

void ScaleCollider::OnStart() {
  if (started) return;
  started = true;
  minSize = GetSize(*colliderToUp);
  if (engine::Collider* down = colliderToDown.TryGet()) maxSizeColliderToDown = GetSize(*down);
}

// Each kind of shape is one collider class: its kind says which, without asking the type
// system for every part of every character each frame.
engine::Vec3 ScaleCollider::GetSize(const engine::Collider& collider) {
  switch (collider.Kind()) {
    case engine::ShapeKind::BOX:
      return static_cast<const engine::BoxCollider&>(collider).Size();
    case engine::ShapeKind::SPHERE:
      return engine::Vec3(static_cast<const engine::SphereCollider&>(collider).Radius());
    case engine::ShapeKind::CAPSULE:
      return engine::Vec3(static_cast<const engine::CapsuleCollider&>(collider).Radius());
  }
  return engine::Vec3(0.0f);
}

void ScaleCollider::SetCollider(engine::Collider& collider, engine::Vec3 min, engine::Vec3 max,
                                float ratio) {
  const float t = std::clamp(ratio, 0.0f, 1.0f);
  const engine::Vec3 size = glm::max(glm::mix(min, max, t), engine::Vec3(kNothing));
  switch (collider.Kind()) {
    case engine::ShapeKind::BOX:
      static_cast<engine::BoxCollider&>(collider).SetSize(size);
      break;
    case engine::ShapeKind::SPHERE:
      static_cast<engine::SphereCollider&>(collider).SetRadius(size.x);
      break;
    case engine::ShapeKind::CAPSULE:
      static_cast<engine::CapsuleCollider&>(collider).SetRadius(size.x);
      break;
  }
}

void ScaleCollider::ScaleColliders(float ratio) {
  // A part hit before this component's first frame still scales from the authored sizes.
  OnStart();
  if (engine::Collider* down = colliderToDown.TryGet())
    SetCollider(*down, engine::Vec3(0.0f), maxSizeColliderToDown, 1.0f - ratio);
  SetCollider(*colliderToUp, minSize, maxSize, ratio);
}

ENGINE_FIELDS(ScaleCollider, engine::Component) {
  t.Field("colliderToUp", &ScaleCollider::colliderToUp);
  t.Field("colliderToDown", &ScaleCollider::colliderToDown);
  t.Field("maxSize", &ScaleCollider::maxSize);
  t.Field("minSize", &ScaleCollider::minSize, engine::FieldFlags::Runtime);
  t.Field("maxSizeColliderToDown", &ScaleCollider::maxSizeColliderToDown,
          engine::FieldFlags::Runtime);
}
