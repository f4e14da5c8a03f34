#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/ui/Rect.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace Varn::LumoToolkit::UI {

/// Moves its UI rectangle to a target rectangle along two progress curves (one per axis,
/// progress 0–1 to the fraction of the way), in scaled time, then raises onMoveDone and,
/// with destroyOnEnd, goes back to its pool. Starting while a move runs does nothing, so the
/// several starts a pooled copy gets (activation, StartMove, its first start) make one move.
class UIMoveToTarget : public engine::Component, public PooledObjectListener {
  ENGINE_TYPE(UIMoveToTarget)

 public:
  /// Destination.
  engine::Ref<engine::ui::Rect> target;
  /// Seconds before moving.
  float initialDelay = 0.0f;
  /// Seconds the move takes; 0 or less ends it at once after the delays.
  float animDuration = 0.0f;
  /// Fraction of the way covered on each axis by progress 0–1.
  engine::Curve xCurve;
  engine::Curve yCurve;
  /// Start a move when the component starts.
  bool autoStart = true;
  /// After the move, give the object back to its pool (destroyed when it is not pooled).
  bool destroyOnEnd = false;
  /// Raised at the end of every move.
  engine::Event<> onMoveDone;

  /// Starts a move unless one is running.
  void StartMove();
  /// Whether a move is running.
  bool Moving() const { return moving_; }

  void OnRelease() override {}
  void OnReset() override {}

 protected:
  void OnEnabled() override;
  void OnStart() override;
  void OnDisabled() override;

 private:
  engine::Routine Move();

  engine::Ref<engine::ui::Rect> rectTransform;
  bool moving_ = false;
};

}  // namespace Varn::LumoToolkit::UI
