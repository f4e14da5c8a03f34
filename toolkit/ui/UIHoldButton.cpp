/*
 * A press stores its start time, a release clears it, and OnFrame compares it with the clock until
 * the hold is long enough.
 */
#include "toolkit/ui/UIHoldButton.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/Clock.h"

namespace Varn::LumoToolkit::UI {

void UIHoldButton::OnPress(const engine::ui::PointerEvent&) {
  holdTime = static_cast<float>(GetClock().Now());
}

void UIHoldButton::OnRelease(const engine::ui::PointerEvent&) {
  holdTime = -1.0f;
}

void UIHoldButton::OnFrame() {
  // The limit itself is not enough: a press at 2.0 with a duration of 1.0 fires on the first frame
  // after 3.0.
  if (holdTime < 0.0f || static_cast<float>(GetClock().Now()) - holdTime <= holdDuration) return;
  onHold.Invoke();
  holdTime = -1.0f;
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UIHoldButton, engine::Component) {
  t.Field("holdDuration", &Varn::LumoToolkit::UI::UIHoldButton::holdDuration);
  t.Field("onHold", &Varn::LumoToolkit::UI::UIHoldButton::onHold);
  t.Field("holdTime", &Varn::LumoToolkit::UI::UIHoldButton::holdTime, engine::FieldFlags::Runtime);
}
