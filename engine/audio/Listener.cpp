/*
 * Enters a listener in the runtime's audio system while it is enabled; a scene without a runtime,
 * or a runtime without an audio system on disabling, is quietly passed over.
 */
#include "engine/audio/Listener.h"

#include "engine/assets/TypeRegistry.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Listener::OnEnabled() {
  if (Runtime* runtime = Owner().GetScene().GetRuntime()) runtime->System<AudioSystem>().Add(*this);
}

void Listener::OnDisabled() {
  if (Runtime* runtime = Owner().GetScene().GetRuntime())
    if (auto* system = runtime->FindSystem<AudioSystem>()) system->Remove(*this);
}

}  // namespace engine

ENGINE_FIELDS(engine::Listener, engine::Component) {}
