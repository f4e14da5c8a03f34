/*
 * Registers the blend choice as the field "additive".
 */
#include "engine/render/ParticleLook.h"

#include "engine/assets/TypeRegistry.h"

ENGINE_FIELDS(engine::ParticleLook, engine::Component) {
  t.Field("additive", &engine::ParticleLook::additive);
}
