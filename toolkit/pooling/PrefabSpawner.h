#pragma once

#include "engine/core/Transform.h"
#include "toolkit/pooling/GenericPrefabSpawner.h"

namespace Varn::LumoToolkit {

/// A spawner for any template: keeps a copy of the template whose root transform it names.
class PrefabSpawner : public GenericPrefabSpawner<engine::Transform> {
  ENGINE_TYPE(PrefabSpawner)
};

}  // namespace Varn::LumoToolkit
