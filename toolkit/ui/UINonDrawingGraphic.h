#pragma once

#include "engine/assets/EngineType.h"
#include "engine/math/Math.h"
#include "engine/ui/Visual.h"

namespace Varn::LumoToolkit {

/// A graphic that is never drawn nor rebuilt but catches touches over its rectangle.
class UINonDrawingGraphic : public engine::ui::Visual {
 protected:
  void Populate(engine::ui::Mesh& mesh, engine::Colour color) override;
};

}  // namespace Varn::LumoToolkit
