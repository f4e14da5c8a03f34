/*
 * Puts its own object at the midpoint of two others each time Place is called, and leaves it alone
 * if either is unavailable. Nothing here repeats the call, so the object does not follow them.
 */
#include "toolkit/utils/PlaceBetween.h"

#include "engine/assets/TypeRegistry.h"

namespace Varn::LumoToolkit {

void PlaceBetween::Place() {
  const engine::Transform* a = obj1.TryGet();
  const engine::Transform* b = obj2.TryGet();
  if (!a || !b) return;
  GetTransform().SetPosition((a->Position() + b->Position()) * 0.5f);
}

}  // namespace Varn::LumoToolkit

ENGINE_FIELDS(Varn::LumoToolkit::PlaceBetween, engine::Component) {
  using Varn::LumoToolkit::PlaceBetween;
  t.Field("obj1", &PlaceBetween::obj1);
  t.Field("obj2", &PlaceBetween::obj2);
  t.Method("Place", &PlaceBetween::Place);
}
