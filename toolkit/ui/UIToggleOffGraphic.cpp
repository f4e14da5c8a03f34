/*
 * Keeps the graphic's object active in opposition to the toggle, once at creation and again on
 * each change event. An unset toggle is looked up on the same object; if there is none, nothing is
 * subscribed and the graphic stays as it was.
 */
#include "toolkit/ui/UIToggleOffGraphic.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Visual.h"

namespace Varn::LumoToolkit {

void UIToggleOffGraphic::OnCreate() {
  if (!toggle) toggle = Owner().Get<engine::ui::Toggle>();
  engine::ui::Toggle* own = toggle.TryGet();
  if (!own) return;
  // The captured reference is tested because the toggle may outlive this component.
  own->onValueChanged.Add([self = engine::Ref<UIToggleOffGraphic>(this)](bool value) {
    if (self) self->OnToggleChanged(value);
  });
  // Applies the initial state, for which no change event arrives.
  OnToggleChanged(own->IsOn());
}

void UIToggleOffGraphic::OnToggleChanged(bool) {
  // The toggle's current state, not the argument, decides.
  const engine::ui::Toggle* own = toggle.TryGet();
  if (engine::ui::Visual* graphic = offGraphic.TryGet(); graphic && own)
    graphic->Owner().SetActive(!own->IsOn());
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::UIToggleOffGraphic, engine::Component) {
  t.Field("offGraphic", &Varn::LumoToolkit::UIToggleOffGraphic::offGraphic);
  t.Field("toggle", &Varn::LumoToolkit::UIToggleOffGraphic::toggle);
}
