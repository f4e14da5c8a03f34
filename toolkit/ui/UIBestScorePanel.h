#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "toolkit/ui/UIIncrementableCounter.h"

namespace Varn::LumoToolkit {

/// A small panel that places itself and shows a score.
class UIBestScorePanel : public engine::Component {
  ENGINE_TYPE(UIBestScorePanel)

 public:
  /// Moves the panel to the world `position` and shows `score` at once.
  void Setup(engine::Vec3 position, int score);

 private:
  engine::Ref<UI::UIIncrementableCounter> scoreCounter;
};

}  // namespace Varn::LumoToolkit
