#pragma once

#include "engine/anim/Animator.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CoreDef;

/// Shows an animated hand at the pointer while it is held, when the tuning's
/// `showHumanHand` asks for it (videos and tutorials).
class UIDisplayOnTouch : public engine::Component {
  ENGINE_TYPE(UIDisplayOnTouch)

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void SetVisible(bool visible);

  engine::Ref<::CoreDef> coreDef;
  engine::Ref<engine::Animator> humanHandAnim;
  bool isShown = false;
};
