#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace Varn::LumoToolkit {

/// Puts its object half-way between two others when asked.
class PlaceBetween : public engine::Component {
  ENGINE_TYPE(PlaceBetween)

 public:
  engine::Ref<engine::Transform> obj1;
  engine::Ref<engine::Transform> obj2;

  /// Moves this object to the mean of the two ends' world positions; nothing when an end is
  /// missing.
  void Place();
};

}  // namespace Varn::LumoToolkit
