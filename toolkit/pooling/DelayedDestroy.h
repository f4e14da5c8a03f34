#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace Varn::LumoToolkit {

/// Gives its object back to its pool (or destroys it) once `delay` seconds have run while it
/// is active. Put it on the root of a pooled template: on a child without PooledObject the
/// release destroys that child only. A reused copy counts down from `delay` again.
class DelayedDestroy : public engine::Component, public PooledObjectListener {
  ENGINE_TYPE(DelayedDestroy)

 public:
  /// Seconds before the release; 0 or less releases in the first frame.
  float delay = 0.0f;
  /// Counts real time instead of scaled game time (runs while the game's time scale is 0).
  bool unscaledTime = false;

  /// Seconds left before the release.
  float RemainingDelay() const { return remainingDelay; }

  void OnRelease() override {}
  void OnReset() override { remainingDelay = delay; }

 protected:
  void OnStart() override { remainingDelay = delay; }
  void OnFrame() override;

 private:
  float remainingDelay = 0.0f;
};

}  // namespace Varn::LumoToolkit
