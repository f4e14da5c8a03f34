/*
 * Respawns a whole tree of nested spawners, starting with the root's own and then recursing into
 * those found below it.
 */
#include "toolkit/pooling/PrefabSpawner.h"

#include "engine/assets/TypeRegistry.h"

#include <vector>

namespace Varn::LumoToolkit::detail {

void RecursiveSpawnPrefabSpawners(engine::SceneObject& root) {
  // Runs before the search so that spawners inside the new copy are found too.
  if (auto* own = root.Get<PrefabSpawner>()) own->Spawn();
  std::vector<PrefabSpawner*> found;
  root.FindAllDown(found, false);
  // Held by reference: spawning releases and destroys copies along the way.
  std::vector<engine::Ref<PrefabSpawner>> spawners(found.begin(), found.end());
  // Skipping the root keeps the recursion from repeating on the same object forever.
  for (const auto& spawner : spawners)
    if (PrefabSpawner* live = spawner.TryGet(); live && &live->Owner() != &root)
      RecursiveSpawnPrefabSpawners(live->Owner());
}

}  // namespace Varn::LumoToolkit::detail

ENGINE_FIELDS(Varn::LumoToolkit::PrefabSpawner,
              Varn::LumoToolkit::GenericPrefabSpawner<engine::Transform>) {}
