#include "game/player/KillZone.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/enemies/AI.h"

void KillZone::OnTriggerEntered(engine::Collider& other) {
  if (AI* chara = other.Owner().FindUp<AI>()) onKill.Invoke(chara);
}

ENGINE_FIELDS(KillZone, engine::Component) {}
