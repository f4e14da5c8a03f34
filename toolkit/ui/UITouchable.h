#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Visual.h"

namespace Varn::LumoToolkit::UI {

/// An invisible touch area: takes every hit inside its rectangle (the plain hit test, no
/// filters) and draws nothing.
class UITouchable : public engine::ui::Visual {
 protected:
  void Populate(engine::ui::Mesh& mesh, engine::Colour color) override;
};

}  // namespace Varn::LumoToolkit::UI
