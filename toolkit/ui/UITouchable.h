#pragma once

#include "engine/assets/EngineType.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerSystem.h"
#include "engine/ui/Visual.h"

namespace Varn::LumoToolkit::UI {

/// An invisible touch area: takes every hit inside its rectangle, whatever the filters on it and
/// its parents say (a group that lets input through does not hide it), and draws nothing.
class UITouchable : public engine::ui::Visual, public engine::ui::UnfilteredHitTarget {
 protected:
  void Populate(engine::ui::Mesh& mesh, engine::Colour color) override;
};

}  // namespace Varn::LumoToolkit::UI
