#pragma once

#include <cstdint>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class SceneObject;
}

class CoreController;

/// The welcome on the first level: a hand that presses, drags and holds, with one line of
/// text, shown while that level is played until the beam first lands on an enemy.
class UIFirstLevelHint : public engine::Component {
  ENGINE_TYPE(UIFirstLevelHint)

 public:
  engine::Ref<CoreController> core;
  /// What is shown (the hand and the line); activated and deactivated here.
  engine::Ref<engine::SceneObject> hint;
  /// The 0-based index of the level it welcomes.
  std::int64_t levelIndex = 0;

  /// Whether the hint shows now.
  bool Showing() const { return showing; }

 protected:
  void OnEnabled() override;
  void OnFrame() override;

 private:
  int TargetHits() const;
  void Show(bool shown);

  bool wasPlaying = false;
  bool landed = false;
  int hitsAtStart = 0;
  bool showing = true;
};
