/*
 * Raises onClick for pointer clicks through Clicked and for calls from code through Click, which
 * checks first that the button is interactable.
 */
#include "engine/ui/Button.h"

#include "engine/assets/TypeRegistry.h"

namespace engine::ui {

void Button::Click() {
  if (IsInteractable()) onClick.Invoke();
}

void Button::Clicked(const PointerEvent&) {
  onClick.Invoke();
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Button, engine::ui::Control) {
  using engine::ui::Button;
  t.Field("onClick", &Button::onClick);
  t.Method("Click", &Button::Click);
}
