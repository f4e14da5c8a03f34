#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class Collider;
}

/// Lets a part's colliders follow its inflation: one grows from its starting size to `maxSize`,
/// another (optional) shrinks from its starting size to nothing, as the ratio goes from 0 to 1.
class ScaleCollider : public engine::Component {
  ENGINE_TYPE(ScaleCollider)

 public:
  /// Grows to maxSize at ratio 1.
  engine::Ref<engine::Collider> colliderToUp;
  /// Shrinks to nothing at ratio 1; may be empty.
  engine::Ref<engine::Collider> colliderToDown;
  /// Size of colliderToUp at ratio 1: box size, or the radius in x.
  engine::Vec3 maxSize{1.0f};

  /// Sizes both colliders for inflation ratio `ratio` (clamped to 0–1).
  void ScaleColliders(float ratio);

  void OnStart() override;

 private:
  static engine::Vec3 GetSize(const engine::Collider& collider);
  static void SetCollider(engine::Collider& collider, engine::Vec3 min, engine::Vec3 max,
                          float ratio);

  engine::Vec3 minSize{0.0f};
  engine::Vec3 maxSizeColliderToDown{0.0f};
  bool started = false;
};
