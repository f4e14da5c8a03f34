#include "game/player/KillZone.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/AI.h"

namespace {

// True when the object or one of its parents is released and only waits for the end of the
// frame to go: a warm-up releases the old level that way, and its enemies play no more.
bool LeavingPlay(const engine::SceneObject& object) {
  for (const engine::SceneObject* at = &object; at; at = at->Parent())
    if (at->IsMarkedForDestruction()) return true;
  return false;
}

}  // namespace

void KillZone::OnTriggerEntered(engine::Collider& other) {
  if (LeavingPlay(Owner())) return;  // a released rig's volume, until the frame ends
  AI* chara = other.Owner().FindUp<AI>();
  if (chara && !LeavingPlay(chara->Owner())) onKill.Invoke(chara);
}

ENGINE_FIELDS(KillZone, engine::Component) {}
