/*
 * Registers the asset reference that CoreBehaviour reads from its nearest provider.
 */
#include "game/flow/CoreDefProvider.h"

#include "engine/assets/TypeRegistry.h"
#include "game/flow/CoreDef.h"

ENGINE_FIELDS(CoreDefProvider, engine::Component) {
  t.Field("coreDef", &CoreDefProvider::coreDef);
}
