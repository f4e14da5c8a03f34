/*
 * Combines the groups on an object and its ancestors into one GroupState. Resolve walks upwards to
 * collect them and then calls Apply from the farthest to the nearest.
 */
#include "engine/ui/Group.h"

#include "engine/assets/TypeRegistry.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiCasts.h"

namespace engine::ui {

// Alphas multiply, so 0.5 under 0.8 gives 0.4, while a flag turned off by one group stays off
// below it unless a nearer group resets the state.
void Group::Apply(GroupState& state) const {
  if (ignoreParentGroups) state = GroupState{};
  state.alpha *= std::clamp(alpha, 0.0f, 1.0f);
  state.interactable = state.interactable && interactable;
  state.blocksInput = state.blocksInput && blocksInput;
}

GroupState Group::Resolve(const SceneObject& object) {
  // Nearest first: collect up to the first group that ignores its parents, then apply from
  // the top down.
  const Group* chain[64];
  int count = 0;
  for (const SceneObject* o = &object; o && count < 64; o = o->Parent()) {
    bool stop = false;
    for (int i = o->ComponentCount() - 1; i >= 0 && count < 64; --i) {
      const Group* group = UiCasts::Of(o->ComponentAt(i)).group;
      // An inactive or disabled group is passed over entirely, so its ignoreParentGroups does not
      // stop the walk either.
      if (!group || !group->ActiveAndEnabled()) continue;
      chain[count++] = group;
      if (group->ignoreParentGroups) {
        stop = true;
        break;
      }
    }
    if (stop) break;
  }
  GroupState state;
  for (int i = count - 1; i >= 0; --i) chain[i]->Apply(state);
  return state;
}

}  // namespace engine::ui

ENGINE_FIELDS(engine::ui::Group, engine::Component) {
  using engine::ui::Group;
  t.Field("alpha", &Group::alpha);
  t.Field("interactable", &Group::interactable);
  t.Field("blocksInput", &Group::blocksInput);
  t.Field("ignoreParentGroups", &Group::ignoreParentGroups);
}
