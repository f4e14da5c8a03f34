/*
 * Keeps one pool per template and moves its copies between a free list and an in-use list. Handing
 * out finds the pool by the template's instance id, takes the oldest free copy or clones a new
 * one, places it and ends with Use; giving back unlinks, hides and re-parents the copy and ends
 * with Release. The static release calls come here only when a manager exists and the copy carries
 * a pool id, and otherwise destroy the object. AwakeInstance must run before copies are handed
 * out, because it empties the pool list and its index.
 */
#include "toolkit/pooling/PoolsManager.h"

#include "engine/assets/TypeRegistry.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/App.h"

namespace Varn::LumoToolkit::Pooling {

bool PoolsManager::InPlay() {
  // Playing, not authoring: an authoring run that plays pools like any other.
  return engine::App::Playing() && engine::Runtime::Current();
}

// Matches by position: if the original is the template's third component, index 2 of the copy is
// returned. Null when the original is not found or the copy has too few components.
engine::Component* PoolsManager::Counterpart(const engine::Component& original,
                                             const engine::SceneObject& copy) {
  // A copy lists its components in the template's order.
  const engine::SceneObject& templateRoot = original.Owner();
  for (int i = 0; i < templateRoot.ComponentCount() && i < copy.ComponentCount(); ++i)
    if (templateRoot.ComponentAt(i) == &original) return copy.ComponentAt(i);
  return nullptr;
}

// Static entry points.

void PoolsManager::ReleaseObject(engine::SceneObject* obj) {
  if (!obj) return;
  auto* pooled = obj->Get<PooledObject>();
  const auto& manager = Instance();
  // A pool id of -1 means a template or a copy made outside the pools, so a PooledObject alone
  // does not lead to a pool.
  if (pooled && manager && pooled->PoolId() != -1) {
    manager->ReleaseObject(*pooled);
    return;
  }
  if (InPlay()) {
    engine::Destroy(obj);
  } else {
    engine::DestroyNow(obj);
  }
}

void PoolsManager::ReleasePooledObject(PooledObject* pooledObject) {
  if (!pooledObject) return;
  const auto& manager = Instance();
  if (manager && pooledObject->PoolId() != -1) {
    manager->ReleaseObject(*pooledObject);
    return;
  }
  engine::Destroy(&pooledObject->Owner());
}

void PoolsManager::ReleaseAllPooledChildren(engine::Transform* parent) {
  if (!parent) return;
  std::vector<PooledObject*> found;
  parent->Owner().FindAllDown(found, true);
  // Collected first: releasing re-parents copies, and listeners may destroy some.
  std::vector<engine::Ref<PooledObject>> copies(found.begin(), found.end());
  // Checked again for each copy, since a listener run by an earlier release may have destroyed
  // this one or given it back already.
  for (const auto& copy : copies)
    if (copy && copy->Used()) ReleasePooledObject(copy.Get());
}

engine::Routine PoolsManager::DelayReleaseObject(engine::Ref<engine::SceneObject> go, float delay) {
  co_await engine::Wait(delay);
  // The reference comes back null if the object was destroyed during the wait, and the release
  // then does nothing.
  ReleaseObject(go.TryGet());
  co_await engine::NextFrame();
}

// Instance operations.

void PoolsManager::AwakeInstance() {
  pools.clear();
  poolIndex.clear();
  for (std::size_t i = 0; i < preloadPrefabs.size(); ++i) {
    // Copied: growing a pool runs listeners, which may reach this list.
    const PreloadPrefab entry = preloadPrefabs[i];
    PooledObject* prefab = entry.prefab.TryGet();
    if (!prefab) {
      engine::Log::Warning("Preload entry " + std::to_string(i) + " has no template", this);
      continue;
    }
    GrowPool(GetPoolFromPrefab(*prefab), *prefab, entry.preloadCount);
  }
}

void PoolsManager::SaveCurrentToPreloading() {
  preloadPrefabs.clear();
  // The count only rises until Clear, so it includes free copies and those since destroyed by
  // other code.
  for (const auto& pool : pools) preloadPrefabs.push_back({pool->prefab, pool->totalObjectsCount});
}

void PoolsManager::Clear() {
  auto takeOut = [](std::vector<engine::Ref<PooledObject>>& copies) {
    for (const auto& copy : copies) {
      if (!copy) continue;
      // Out of the pool first, so the copy's destruction warning stays quiet.
      copy->RemoveFromPool();
      copy->usedSlot = -1;
      engine::Destroy(&copy->Owner());
    }
    copies.clear();
  };
  for (const auto& pool : pools) {
    takeOut(pool->freeObjects);
    takeOut(pool->usedObjets);
    // Copy names use this count, so numbering starts again at 0.
    pool->totalObjectsCount = 0;
  }
}

// Running Clear here after OnAppQuit is harmless: the lists are already empty.
void PoolsManager::OnDestroyed() {
  Clear();
}

void PoolsManager::OnAppQuit() {
  Clear();
}

int PoolsManager::GetPrefabPoolId(const PooledObject& prefab) const {
  return prefab.Owner().InstanceId();
}

// Each pool is held by pointer, so the returned reference stays valid when the list grows, for
// instance when a listener asks for another template in the middle of a spawn.
PoolsManager::Pool& PoolsManager::GetPoolFromPrefab(PooledObject& prefab) {
  const int key = GetPrefabPoolId(prefab);
  if (Pool* pool = GetPoolId(key)) return *pool;
  auto pool = std::make_unique<Pool>();
  pool->id = key;
  pool->prefab = &prefab;
  // The index is the size before the push. Pools are not removed singly, so it stays right until
  // AwakeInstance empties both containers.
  poolIndex.emplace(key, pools.size());
  pools.push_back(std::move(pool));
  return *pools.back();
}

PoolsManager::Pool* PoolsManager::GetPoolId(int poolId) {
  const auto it = poolIndex.find(poolId);
  return it == poolIndex.end() ? nullptr : pools[it->second].get();
}

PooledObject* PoolsManager::GetObjectFromPrefab(PooledObject& prefab, engine::Transform* parent,
                                                engine::Vec3 position, engine::Quat rotation,
                                                bool startActive) {
  Pool& pool = GetPoolFromPrefab(prefab);
  PooledObject* copy = nullptr;
  // Copies destroyed by other code while free are dropped on the way.
  while (!copy && !pool.freeObjects.empty()) {
    copy = pool.freeObjects.front().TryGet();
    pool.freeObjects.erase(pool.freeObjects.begin());
  }
  if (copy) {
    AddUsed(pool, *copy);
    copy->Owner().SetParent(ObjectOf(parent), false);
  } else {
    copy = InstantiateObjectForPool(pool, prefab, parent, startActive);
    if (!copy) return nullptr;
  }
  // Placed after parenting, as the position and rotation are local to the new parent. Use comes
  // last so that listeners see the copy placed and with its final active state.
  engine::Transform& transform = copy->GetTransform();
  transform.SetLocalPosition(position);
  transform.SetLocalRotation(rotation);
  copy->Owner().SetActive(startActive);
  copy->Use();
  return copy;
}

PooledObject* PoolsManager::InstantiateObjectForPool(Pool& pool, PooledObject& prefab,
                                                     engine::Transform* parent, bool startActive) {
  // The copy is born active or not as asked, so the template's own flag is never switched.
  const engine::SceneObject& templateRoot = prefab.Owner();
  const engine::Transform& templateTransform = templateRoot.GetTransform();
  // The template's own placement is only a start: GetObjectFromPrefab overwrites it, while
  // preloaded copies keep it until they are handed out.
  PooledObject* copy = engine::Clone(&prefab, ObjectOf(parent), templateTransform.LocalPosition(),
                                     templateTransform.LocalRotation(), startActive);
  if (!copy) return nullptr;
  copy->AddToPool(pool.id);
  // The third copy of a template named Crate becomes Crate_2, as the count is raised afterwards.
  copy->Owner().name = templateRoot.name + "_" + std::to_string(pool.totalObjectsCount);
  // A fresh copy already counts as used, so it must be in the in-use list for a later release to
  // find its slot.
  AddUsed(pool, *copy);
  ++pool.totalObjectsCount;
  return copy;
}

// Each copy is made as in use and then released, so it reaches the free list by the normal path
// and its listeners get OnRelease. A failed copy is skipped, which leaves the pool smaller than
// asked.
void PoolsManager::GrowPool(Pool& pool, PooledObject& prefab, int num) {
  engine::Transform* container = poolsContainer.TryGet();
  for (int i = 0; i < num; ++i) {
    if (PooledObject* copy = InstantiateObjectForPool(pool, prefab, container, false))
      ReleaseObject(*copy);
  }
}

void PoolsManager::ReleaseObject(PooledObject& pooledObject) {
  engine::SceneObject& object = pooledObject.Owner();
  // Stops a second release from listing the copy as free twice, which would hand the same object
  // to two callers.
  if (!pooledObject.Used()) {
    engine::Log::Warning("Releasing a non used object", &object);
    return;
  }
  Pool* pool = GetPoolId(pooledObject.PoolId());
  if (!pool) {
    engine::Log::Warning("Releasing used object but no pool found", &object);
    return;
  }
  RemoveUsed(*pool, pooledObject);
  pool->freeObjects.emplace_back(&pooledObject);
  object.SetActive(false);
  object.SetParent(ObjectOf(poolsContainer.TryGet()), false);
  // Last, so listeners find the copy inactive and already under the container; it also clears the
  // used flag that the check above reads.
  pooledObject.Release();
}

void PoolsManager::AddUsed(Pool& pool, PooledObject& copy) {
  copy.usedSlot = static_cast<int>(pool.usedObjets.size());
  pool.usedObjets.emplace_back(&copy);
}

// Fills the gap with the last entry instead of shifting. With A, B, C in slots 0 to 2, removing A
// moves C to slot 0, sets its usedSlot to 0 and leaves C, B. In-use order is therefore not kept. A
// slot that does not hold this copy changes nothing.
void PoolsManager::RemoveUsed(Pool& pool, PooledObject& copy) {
  const int slot = copy.usedSlot;
  auto& used = pool.usedObjets;
  if (slot < 0 || slot >= static_cast<int>(used.size()) || !(used[slot] == &copy)) return;
  // The last entry needs no move, and moving it onto itself could empty the reference.
  if (slot != static_cast<int>(used.size()) - 1) {
    used[slot] = std::move(used.back());
    if (PooledObject* moved = used[slot].TryGet()) moved->usedSlot = slot;
  }
  used.pop_back();
  copy.usedSlot = -1;
}

}  // namespace Varn::LumoToolkit::Pooling

using engine::FieldFlags;

ENGINE_FIELDS(Varn::LumoToolkit::Pooling::PoolsManager::PreloadPrefab, void) {
  using Varn::LumoToolkit::Pooling::PoolsManager;
  t.Field("prefab", &PoolsManager::PreloadPrefab::prefab);
  t.Field("preloadCount", &PoolsManager::PreloadPrefab::preloadCount);
}

// Only the container and the preload list are registered as fields; AwakeInstance rebuilds the
// pools from them.
ENGINE_FIELDS(Varn::LumoToolkit::Pooling::PoolsManager, engine::Component) {
  using Varn::LumoToolkit::Pooling::PoolsManager;
  t.Field("poolsContainer", &PoolsManager::poolsContainer);
  t.Field("preloadPrefabs", &PoolsManager::preloadPrefabs);
  t.Method("Clear", &PoolsManager::Clear);
  t.Method("SaveCurrentToPreloading", &PoolsManager::SaveCurrentToPreloading);
}
