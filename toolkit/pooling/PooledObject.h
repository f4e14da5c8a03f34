#pragma once

#include <vector>

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "toolkit/pooling/PooledObjectListener.h"

namespace Varn::LumoToolkit::Pooling {

/// Marks the root of a pooled template, and of each copy made from it, with the copy's pool
/// and whether it is handed out. Pools set these; other code only reads them.
class PooledObject : public engine::Component {
  ENGINE_TYPE(PooledObject)

 public:
  /// Id of the pool owning this copy; -1 when it belongs to none.
  int PoolId() const { return poolId; }
  /// True while the copy is handed out; a fresh copy counts as in use.
  bool Used() const { return used; }

  /// Marks the copy in use and calls OnReset on the listeners of its active parts.
  void Use();
  /// Marks the copy free and calls OnRelease on the listeners of its active parts.
  void Release();
  void AddToPool(int id) { poolId = id; }
  void RemoveFromPool() { poolId = -1; }

  void OnDestroyed() override;

 private:
  friend class PoolsManager;

  template <class Call>
  void NotifyListeners(Call call);

  int poolId = -1;
  bool used = true;
  int usedSlot = -1;  // index in the owning pool's in-use list
  std::vector<PooledObjectListener*> listenersScratch;
};

}  // namespace Varn::LumoToolkit::Pooling
