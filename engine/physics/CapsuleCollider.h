#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule collider: a cylinder with hemispherical ends along one local axis, `height` from
/// end to end (a sphere when no longer than its diameter). The scale along its axis scales
/// the height, the larger of the other two the radius.
class CapsuleCollider final : public Collider {
  ENGINE_TYPE(CapsuleCollider)

 public:
  /// The local axis the capsule lies along.
  enum class Direction : int { X = 0, Y = 1, Z = 2 };

  CapsuleCollider() : Collider(ShapeKind::CAPSULE) {}

  /// Radius in the object's local space (metres before scale), above 0 (default 0.5).
  float Radius() const { return radius_; }
  void SetRadius(float radius);
  /// Length from end to end (metres before scale), above 0 (default 2).
  float Height() const { return height_; }
  void SetHeight(float height);
  /// The axis it lies along (default Y).
  Direction Axis() const { return axis_; }
  void SetAxis(Direction axis);

 protected:
  ColliderDims Dims() const override;
  void CheckSizes() override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  Direction axis_ = Direction::Y;
};

}  // namespace engine
