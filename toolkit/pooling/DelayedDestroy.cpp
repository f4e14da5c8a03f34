/*
 * Counts the remaining time down frame by frame and, once it reaches zero, hands the object to
 * PoolsManager, which pools or destroys it. Start and reuse refill the countdown.
 */
#include "toolkit/pooling/DelayedDestroy.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Clock.h"
#include "toolkit/pooling/PoolsManager.h"

namespace Varn::LumoToolkit {

void DelayedDestroy::OnFrame() {
  const engine::Clock& clock = GetClock();
  remainingDelay -= unscaledTime ? clock.RealDelta() : clock.Delta();
  if (remainingDelay <= 0.0f) Pooling::PoolsManager::ReleaseObject(&Owner());
}

}  // namespace Varn::LumoToolkit

using engine::FieldFlags;

ENGINE_FIELDS(Varn::LumoToolkit::DelayedDestroy, engine::Component) {
  using Varn::LumoToolkit::DelayedDestroy;
  t.Field("delay", &DelayedDestroy::delay);
  t.Field("unscaledTime", &DelayedDestroy::unscaledTime);
  // Not authored: it is overwritten from delay at start and on reuse.
  t.Field("remainingDelay", &DelayedDestroy::remainingDelay, FieldFlags::Runtime);
}
