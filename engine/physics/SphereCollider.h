#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A sphere collider of `radius` around `center`; the largest axis of its object's scale
/// scales it.
class SphereCollider final : public Collider {
  ENGINE_TYPE(SphereCollider)

 public:
  SphereCollider() : Collider(ShapeKind::SPHERE) {}

  /// Radius in the object's local space (metres before scale), above 0 (default 0.5). Takes
  /// effect at the next step or query.
  float Radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  ColliderDims Dims() const override;
  void CheckSizes() override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
