#pragma once

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "toolkit/ui/TextWrapper.h"

/// One marker of the section progression bar: whether its section is the current one and
/// whether it is complete (animator bools "Current" and "Complete"), and optionally a level
/// number.
class UISection : public engine::Component {
  ENGINE_TYPE(UISection)

 public:
  void Setup() {}
  /// Shows the level number `level`.
  void SetLevel(std::int64_t level);
  /// Sets "Current", then "Complete".
  void Refresh(bool current, bool complete);

 private:
  engine::Ref<engine::Animator> anim;
  engine::Ref<Varn::LumoToolkit::TextWrapper> levelTxt;
  engine::Ref<engine::SceneObject> levelCont;
};
