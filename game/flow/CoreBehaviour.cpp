/*
 * Finds the tuning asset on first demand and keeps it, so the search up the scene tree is repeated
 * only while nothing has been found.
 */
#include "game/flow/CoreBehaviour.h"

#include "engine/assets/TypeRegistry.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/CoreDef.h"
#include "game/flow/CoreDefProvider.h"

::CoreDef* CoreBehaviour::CoreDef() {
  if (coreDef) return coreDef.Get();
  if (const auto* provider = Owner().FindUp<CoreDefProvider>()) {
    // A provider with an empty reference still ends the search, without the warning below.
    coreDef = provider->coreDef;
    return coreDef.TryGet();
  }
  engine::Log::Warning("CoreBehaviour should be a child of its CoreDefProvider", this);
  return coreDef.TryGet();
}

::CoreDef& CoreBehaviour::RequireCoreDef() {
  ::CoreDef* def = CoreDef();
  if (!def) throw std::logic_error("'" + DisplayName() + "' has no CoreDef to read");
  return *def;
}

ENGINE_FIELDS(CoreBehaviour, engine::Component) {
  t.Field("coreDef", &CoreBehaviour::coreDef);
}
