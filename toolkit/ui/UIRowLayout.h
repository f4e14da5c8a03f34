#pragma once

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit::UI {

/// Lines up the rects of its active children in one centred horizontal row, each at its own
/// size, `spacing` canvas units apart; for rows whose children come and go (the section
/// markers).
class UIRowLayout : public engine::Component {
  ENGINE_TYPE(UIRowLayout)

 public:
  /// Canvas units between two children.
  float spacing = 0.0f;

 protected:
  void OnAfterFrame() override;
};

}  // namespace Varn::LumoToolkit::UI
