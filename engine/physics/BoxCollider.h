#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box collider: `size` edge lengths centred on `center`, turned with its object.
class BoxCollider final : public Collider {
  ENGINE_TYPE(BoxCollider)

 public:
  BoxCollider() : Collider(ShapeKind::BOX) {}

  /// Edge lengths in the object's local space (metres before scale), each above 0
  /// (default 1, 1, 1). Takes effect at the next step or query.
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

 protected:
  ColliderDims Dims() const override;
  void CheckSizes() override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace engine
