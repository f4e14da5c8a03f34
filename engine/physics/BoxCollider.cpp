#include "engine/physics/BoxCollider.h"

#include "engine/assets/TypeRegistry.h"

namespace engine {

void BoxCollider::SetSize(Vec3 size) {
  const Vec3 checked(CheckedSize(size.x, "size.x"), CheckedSize(size.y, "size.y"),
                     CheckedSize(size.z, "size.z"));
  // The same size again (a part holding its size every frame) leaves the body as it is.
  if (checked == size_) return;
  size_ = checked;
  ShapeChanged();
}

ColliderDims BoxCollider::Dims() const {
  ColliderDims dims;
  dims.size = size_;
  return dims;
}

void BoxCollider::CheckSizes() {
  size_.x = CheckedSize(size_.x, "size.x");
  size_.y = CheckedSize(size_.y, "size.y");
  size_.z = CheckedSize(size_.z, "size.z");
}

}  // namespace engine

ENGINE_FIELDS(engine::BoxCollider, engine::Collider) {
  t.Field("size", &engine::BoxCollider::size_);
}
