#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"

namespace Varn::LumoToolkit::UI {

/// Lines up the rects of its active children in one centred row (a column with `vertical`,
/// first child on top), each at its own size, `spacing` canvas units apart; for rows whose
/// children come and go (the section markers, the debug level list).
class UIRowLayout : public engine::Component {
  ENGINE_TYPE(UIRowLayout)

 public:
  /// Canvas units between two children.
  float spacing = 0.0f;
  /// A column instead of a row.
  bool vertical = false;

 protected:
  void OnAfterFrame() override;
};

}  // namespace Varn::LumoToolkit::UI
