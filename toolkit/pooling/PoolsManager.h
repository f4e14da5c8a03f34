#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Clone.h"
#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "toolkit/pooling/PooledObject.h"
#include "toolkit/utils/UniqueInstance.h"

namespace Varn::LumoToolkit::Pooling {

/// Reuse of copies of templates. A template whose root carries a PooledObject gets one pool,
/// keyed by the instance id of its scene object; copies released to it wait inactive under
/// poolsContainer and are handed out again oldest-released first. The static entry points
/// fall back to plain copying and destruction when there is no manager, the template is not
/// pooled or no scene is playing (App::Playing), so callers need not know whether pooling is
/// in force. The manager owns every copy its pools made.
class PoolsManager : public UniqueInstance<PoolsManager> {
  ENGINE_TYPE(PoolsManager)

 public:
  /// An authored request to make copies in advance.
  struct PreloadPrefab {
    ENGINE_TYPE(PreloadPrefab)

    /// The template.
    engine::Ref<PooledObject> prefab;
    /// Copies to make when the manager is created; 0 or less makes none.
    int preloadCount = 0;
  };

  /// A copy of the template that `original` (a component of the template's root) belongs to,
  /// as a child of `parent` (null: a scene root) at the local `position` and `rotation` (the
  /// all-zero default is the identity), active as `startActive`. Returns the copy's
  /// counterpart of `original`, or null when no copy could be made. The copy lives in the
  /// scene under `parent`; give it back with the release operations rather than destroying it.
  template <class T>
  static T* InstantiatePrefab(T* original, engine::Transform* parent,
                              engine::Vec3 position = engine::Vec3(0.0f),
                              engine::Quat rotation = engine::Quat(0.0f, 0.0f, 0.0f, 0.0f),
                              bool startActive = false);

  /// Gives `obj` back to its pool, or destroys it when it is not a pooled copy or there is no
  /// manager (at the end of the frame in play, at once when editing outside play).
  static void ReleaseObject(engine::SceneObject* obj);
  /// Gives a known pooled copy back, or destroys its object at the end of the frame.
  static void ReleasePooledObject(PooledObject* pooledObject);
  /// Gives back every in-use pooled copy at or below `parent`, inactive ones included.
  static void ReleaseAllPooledChildren(engine::Transform* parent);
  /// A routine, to run on any component, that releases `go` after `delay` scaled seconds and
  /// then waits one more frame.
  static engine::Routine DelayReleaseObject(engine::Ref<engine::SceneObject> go, float delay);

  /// Replaces the preload list with each pool's template and count of copies made so far.
  void SaveCurrentToPreloading();

  /// The authored preload list.
  const std::vector<PreloadPrefab>& PreloadPrefabs() const { return preloadPrefabs; }

  /// Clears the pools: their copies go at the end of the frame.
  void OnDestroyed() override;
  /// Clears the pools.
  void OnAppQuit() override;

 protected:
  /// Builds the pools and makes the preloaded copies.
  void AwakeInstance() override;

 private:
  struct Pool {
    int id = -1;
    engine::Ref<PooledObject> prefab;
    std::vector<engine::Ref<PooledObject>> freeObjects;  // oldest released first
    // In-use copies; each copy knows its slot, so membership and removal are constant time
    // and reuse allocates nothing once the list has grown.
    std::vector<engine::Ref<PooledObject>> usedObjets;
    int totalObjectsCount = 0;
  };

  /// Destroys every copy of every pool; the pools stay registered.
  void Clear();

  /// Whether a scene plays (App::Playing) in a runtime: pools are used only then.
  static bool InPlay();
  static engine::SceneObject* ObjectOf(engine::Transform* transform) {
    return transform ? &transform->Owner() : nullptr;
  }
  static engine::Component* Counterpart(const engine::Component& original,
                                        const engine::SceneObject& copy);

  int GetPrefabPoolId(const PooledObject& prefab) const;
  Pool& GetPoolFromPrefab(PooledObject& prefab);
  Pool* GetPoolId(int poolId);
  PooledObject* GetObjectFromPrefab(PooledObject& prefab, engine::Transform* parent,
                                    engine::Vec3 position, engine::Quat rotation,
                                    bool startActive = false);
  PooledObject* InstantiateObjectForPool(Pool& pool, PooledObject& prefab,
                                         engine::Transform* parent, bool startActive = false);
  void GrowPool(Pool& pool, PooledObject& prefab, int num);
  void ReleaseObject(PooledObject& pooledObject);

  static void AddUsed(Pool& pool, PooledObject& copy);
  static void RemoveUsed(Pool& pool, PooledObject& copy);

  engine::Ref<engine::Transform> poolsContainer;
  std::vector<PreloadPrefab> preloadPrefabs;
  // Pools in the order they were first made; poolIndex finds one by id.
  std::vector<std::unique_ptr<Pool>> pools;
  std::unordered_map<int, std::size_t> poolIndex;
};

template <class T>
T* PoolsManager::InstantiatePrefab(T* original, engine::Transform* parent, engine::Vec3 position,
                                   engine::Quat rotation, bool startActive) {
  if (!original) return nullptr;
  if (InPlay()) {
    if (auto* pooled = original->Owner().template Get<PooledObject>()) {
      if (const auto& manager = Instance()) {
        PooledObject* copy =
            manager->GetObjectFromPrefab(*pooled, parent, position, rotation, startActive);
        return copy ? dynamic_cast<T*>(Counterpart(*original, copy->Owner())) : nullptr;
      }
      engine::Log::Warning(
          "Trying to instantiate a pooled object whereas ther is no PoolsManager in the scene");
    }
  }
  return engine::Clone(original, ObjectOf(parent), position, rotation, startActive);
}

}  // namespace Varn::LumoToolkit::Pooling
