#include "engine/physics/SphereCollider.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
  const float checked = CheckedSize(radius, "radius");
  // The same size again (a part holding its size every frame) leaves the body as it is.
  if (checked == radius_) return;
  radius_ = checked;
  ShapeChanged();
}

ColliderDims SphereCollider::Dims() const {
  ColliderDims dims;
  dims.radius = radius_;
  return dims;
}

void SphereCollider::CheckSizes() {
  radius_ = CheckedSize(radius_, "radius");
}

}  // namespace engine

ENGINE_FIELDS(engine::SphereCollider, engine::Collider) {
  t.Field("radius", &engine::SphereCollider::radius_);
}
