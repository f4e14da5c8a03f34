#include "toolkit/pooling/PooledObject.h"

#include "engine/assets/TypeRegistry.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Varn::LumoToolkit::Pooling {

template <class Call>
void PooledObject::NotifyListeners(Call call) {
  // The buffer is taken out while listeners run, so a nested Use or Release gets its own.
  std::vector<PooledObjectListener*> listeners = std::move(listenersScratch);
  listeners.clear();
  Owner().FindAllDown(listeners, false);
  for (PooledObjectListener* listener : listeners) call(*listener);
  listenersScratch = std::move(listeners);
}

void PooledObject::Use() {
  used = true;
  NotifyListeners([](PooledObjectListener& listener) { listener.OnReset(); });
}

void PooledObject::Release() {
  used = false;
  NotifyListeners([](PooledObjectListener& listener) { listener.OnRelease(); });
}

void PooledObject::OnDestroyed() {
  if (poolId == -1) return;
  engine::Log::Warning("Pooled object " + Owner().name +
                       "destroyed whereas not ready. You should not destroy a pooled , but use "
                       "the PoolsManager");
}

}  // namespace Varn::LumoToolkit::Pooling

using engine::FieldFlags;

// Pool membership is run-time state: never authored, and a copy of a copy starts outside
// any pool.
ENGINE_FIELDS(Varn::LumoToolkit::Pooling::PooledObject, engine::Component) {
  using Varn::LumoToolkit::Pooling::PooledObject;
  t.Field("poolId", &PooledObject::poolId, FieldFlags::Runtime);
  t.Field("used", &PooledObject::used, FieldFlags::Runtime);
}
