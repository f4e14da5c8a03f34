/*
 * Slides a UI rect from its current offset to the target's local position in one coroutine,
 * started by activation, by the first start or by an outside call. StartMove is the single gate:
 * moving_ stays true from there until the routine ends or the component is disabled. Move waits
 * out its delays, reads both end points once and then steps every frame, so a target that shifts
 * during the move is not followed.
 */
#include "toolkit/ui/UIMoveToTarget.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "toolkit/pooling/PoolsManager.h"

namespace Varn::LumoToolkit::UI {

void UIMoveToTarget::OnEnabled() {
  StartMove();
}

void UIMoveToTarget::OnStart() {
  rectTransform = Get<engine::ui::Rect>();
  if (autoStart) StartMove();
}

void UIMoveToTarget::OnDisabled() {
  // Deactivation stops the routine.
  moving_ = false;
}

void UIMoveToTarget::StartMove() {
  if (moving_ || !ActiveAndEnabled()) return;
  moving_ = true;
  StartRoutine(Move());
}

engine::Routine UIMoveToTarget::Move() {
  co_await engine::FrameEnd();
  co_await engine::Wait(initialDelay);
  // Enabling starts a move before the component has started and looked its rect up.
  if (!rectTransform) rectTransform = Get<engine::ui::Rect>();
  engine::ui::Rect& rect = *rectTransform;
  float remaining = animDuration;
  const engine::Vec2 start = rect.Offset();
  // Layout places the transform lazily: bring the target's up to date before reading it.
  target->Layout();
  const engine::Vec3 to = target->GetTransform().LocalPosition();
  const engine::Vec2 delta = engine::Vec2(to.x, to.y) - start;
  // Progress is not clamped on the last step: with animDuration 1 and 0.02 left, a 0.05 delta
  // gives p = 1.03. A duration of 0 or less skips the loop, so the division is never reached.
  while (remaining > 0.0f) {
    remaining -= GetClock().Delta();
    const float p = 1.0f - remaining / animDuration;
    rect.SetOffset(engine::Vec2(start.x + xCurve.Evaluate(p) * delta.x,
                                start.y + yCurve.Evaluate(p) * delta.y));
    co_await engine::FrameEnd();
  }
  // Cleared before the event so that a listener can start another move.
  moving_ = false;
  onMoveDone.Invoke();
  if (destroyOnEnd) Pooling::PoolsManager::ReleaseObject(&Owner());
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIMoveToTarget, engine::Component) {
  using Varn::LumoToolkit::UI::UIMoveToTarget;
  t.Field("target", &UIMoveToTarget::target);
  t.Field("initialDelay", &UIMoveToTarget::initialDelay);
  t.Field("animDuration", &UIMoveToTarget::animDuration);
  t.Field("xCurve", &UIMoveToTarget::xCurve);
  t.Field("yCurve", &UIMoveToTarget::yCurve);
  t.Field("autoStart", &UIMoveToTarget::autoStart);
  t.Field("destroyOnEnd", &UIMoveToTarget::destroyOnEnd);
}
