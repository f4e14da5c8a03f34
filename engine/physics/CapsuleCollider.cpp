#include "engine/physics/CapsuleCollider.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  const float checked = CheckedSize(radius, "radius");
  // The same size again (a part holding its size every frame) leaves the body as it is.
  if (checked == radius_) return;
  radius_ = checked;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  const float checked = CheckedSize(height, "height");
  if (checked == height_) return;
  height_ = checked;
  ShapeChanged();
}

void CapsuleCollider::SetAxis(Direction axis) {
  if (axis_ == axis) return;
  axis_ = axis;
  // Bullet's capsules have a fixed axis: the shape is made anew.
  Rebuild();
}

ColliderDims CapsuleCollider::Dims() const {
  ColliderDims dims;
  dims.radius = radius_;
  dims.height = height_;
  dims.axis = static_cast<int>(axis_);
  return dims;
}

void CapsuleCollider::CheckSizes() {
  radius_ = CheckedSize(radius_, "radius");
  height_ = CheckedSize(height_, "height");
}

}  // namespace engine

ENGINE_FIELDS(engine::CapsuleCollider, engine::Collider) {
  using engine::CapsuleCollider;
  t.Field("radius", &CapsuleCollider::radius_);
  t.Field("height", &CapsuleCollider::height_);
  t.Field("axis", &CapsuleCollider::axis_);
}
