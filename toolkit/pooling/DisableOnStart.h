#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Varn::LumoToolkit {

/// Hides its object as soon as it starts: for parts that are authored visible but must wait
/// to be shown by code.
class DisableOnStart : public engine::Component {
  ENGINE_TYPE(DisableOnStart)

 protected:
  void OnStart() override { Owner().SetActive(false); }
};

}  // namespace Varn::LumoToolkit
