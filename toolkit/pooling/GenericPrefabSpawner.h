#pragma once

#include <vector>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "toolkit/pooling/PooledObjectListener.h"
#include "toolkit/pooling/PoolsManager.h"

namespace Varn::LumoToolkit {

namespace detail {
/// Spawns every PrefabSpawner at and below `root`; see GenericPrefabSpawner::RecursiveSpawn.
void RecursiveSpawnPrefabSpawners(engine::SceneObject& root);
}  // namespace detail

/// Keeps one copy of a template as its child, taken from the template's pool when it is
/// pooled. It spawns when it is created, and follows the pooled life of the copy it sits on:
/// given back with it (OnRelease) and spawned afresh when that copy is reused (OnReset), so
/// templates can nest templates that are made at run time.
template <class T>
class GenericPrefabSpawner : public engine::Component, public PooledObjectListener {
 public:
  /// The template to keep a copy of (a component of its root); empty: the spawner does nothing.
  engine::Ref<T> prefab;

  /// Gives back the current copy and everything else below, then makes a fresh copy, placed
  /// at the spawner with no local rotation and unit scale, and active.
  void Spawn();

  /// The copy this spawner sits on went back to its pool: gives back its own copy.
  void OnRelease() override { Clean(); }
  /// The copy this spawner sits on was taken from its pool: spawns again.
  void OnReset() override { Spawn(); }

  /// Spawns every PrefabSpawner at and below this spawner's object.
  void RecursiveSpawn() { RecursiveSpawn(Owner()); }
  /// Spawns the PrefabSpawner of `root`, then walks every spawner on the active objects below
  /// it (copies just made included) and does the same from each. A spawner k levels down is
  /// reached once from each level above it.
  static void RecursiveSpawn(engine::SceneObject& root) {
    detail::RecursiveSpawnPrefabSpawners(root);
  }

  static void DescribeFields(engine::TypeBuilder<GenericPrefabSpawner>& t) {
    t.Field("prefab", &GenericPrefabSpawner::prefab);
    t.Method("Spawn", &GenericPrefabSpawner::Spawn);
    t.Method("RecursiveSpawn",
             static_cast<void (GenericPrefabSpawner::*)()>(&GenericPrefabSpawner::RecursiveSpawn));
  }

 protected:
  void OnCreate() override { Spawn(); }

  /// Gives back the copy when it is still a direct child, and every other child of the
  /// spawner (non-pooled ones are destroyed). A copy moved elsewhere is left alone.
  void Clean();
  /// Called after each spawn.
  virtual void OnSpawned() {}

  /// The copy made by the last spawn, or empty.
  engine::Ref<T> instance;

 private:
  std::vector<engine::Ref<engine::SceneObject>> childrenScratch_;
};

template <class T>
void GenericPrefabSpawner<T>::Spawn() {
  T* original = prefab.TryGet();
  if (!original) return;
  Clean();
  instance = Pooling::PoolsManager::InstantiatePrefab(original, &GetTransform(), engine::Vec3(0.0f),
                                                      engine::Quat(0.0f, 0.0f, 0.0f, 0.0f), false);
  T* copy = instance.TryGet();
  if (!copy) return;
  engine::Transform& placed = copy->GetTransform();
  placed.SetLocalPosition(engine::Vec3(0.0f));
  placed.SetLocalRotation(engine::IdentityQuat());
  placed.SetLocalScale(engine::Vec3(1.0f));
  copy->Owner().SetActive(true);
  OnSpawned();
}

template <class T>
void GenericPrefabSpawner<T>::Clean() {
  if (T* copy = instance.TryGet(); copy && copy->Owner().Parent() == &Owner()) {
    Pooling::PoolsManager::ReleaseObject(&copy->Owner());
    instance = nullptr;
  }
  // Collected first: a release moves the child away, an authoring-mode destruction removes it.
  // The buffer is taken out while releases run (their listeners may clean spawners too) and
  // kept for the next time, so a warm respawn allocates nothing.
  engine::SceneObject& self = Owner();
  std::vector<engine::Ref<engine::SceneObject>> children = std::move(childrenScratch_);
  children.clear();
  for (int i = 0; i < self.ChildCount(); ++i) children.emplace_back(self.Child(i));
  for (const auto& child : children)
    if (engine::SceneObject* object = child.TryGet(); object && object->Parent() == &self)
      Pooling::PoolsManager::ReleaseObject(object);
  children.clear();
  childrenScratch_ = std::move(children);
}

}  // namespace Varn::LumoToolkit
