#include "engine/core/Scene.h"

#include "engine/core/Lifecycle.h"

namespace engine {

Scene::Scene(Runtime* runtime) : runtime_(runtime) {}

Scene::~Scene() {
  Clear();
}

SceneObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& root : roots_)
    if (root->name == name) return root.get();
  return nullptr;
}

void Scene::Clear() {
  // Oldest first: scene-wide services such as pools are usually made first, and they take
  // their copies out of play before the objects holding those copies go. Objects made during
  // teardown join the end and go too.
  while (!roots_.empty()) Lifecycle::DestroyObject(*roots_.front());
}

}  // namespace engine
