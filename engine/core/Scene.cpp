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
  // Newest first, so objects made during teardown are taken too.
  while (!roots_.empty()) Lifecycle::DestroyObject(*roots_.back());
}

}  // namespace engine
