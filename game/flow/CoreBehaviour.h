#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CoreDef;

/// Base of the game components that read the tuning asset.
class CoreBehaviour : public engine::Component {
  ENGINE_TYPE(CoreBehaviour)

 public:
  /// The tuning asset: the own one when set, else the nearest CoreDefProvider's at or above this
  /// object (then kept). Null, with a warning, outside any provider.
  ::CoreDef* CoreDef();

 protected:
  /// CoreDef(), throwing std::logic_error when there is none: a component without tuning
  /// fails on its first use of it instead of reading through a null pointer.
  ::CoreDef& RequireCoreDef();

 private:
  engine::Ref<::CoreDef> coreDef;
};
