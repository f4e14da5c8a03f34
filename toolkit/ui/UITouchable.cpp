/*
 * Clears the mesh on every populate call, so the touch area adds no geometry; the colour goes
 * unused.
 */
#include "toolkit/ui/UITouchable.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/ui/Mesh.h"

namespace Varn::LumoToolkit::UI {

void UITouchable::Populate(engine::ui::Mesh& mesh, engine::Colour) {
  mesh.Clear();
}

}  // namespace Varn::LumoToolkit::UI

ENGINE_FIELDS(Varn::LumoToolkit::UI::UITouchable, engine::ui::Visual) {}
