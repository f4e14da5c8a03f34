/*
 * Empties the mesh on every populate call and ignores the colour, so no tint can make it visible.
 */
#include "toolkit/ui/UINonDrawingGraphic.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/ui/Mesh.h"

namespace Varn::LumoToolkit {

void UINonDrawingGraphic::Populate(engine::ui::Mesh& mesh, engine::Colour) {
  mesh.Clear();
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::UINonDrawingGraphic, engine::ui::Visual) {}
