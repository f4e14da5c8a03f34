#pragma once

#include "engine/assets/EngineType.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {

/// What the groups at and above an object make of it.
struct GroupState {
  /// Product of the groups' alphas, 0–1.
  float alpha = 1.0f;
  /// False when any group says its controls do not respond.
  bool interactable = true;
  /// False when any group lets input through: its visuals are not hit.
  bool blocksInput = true;
};

/// Settings for a whole subtree of UI: `alpha` multiplies down the tree (an animator may
/// write it), `interactable` switches its controls off, `blocksInput` off makes its visuals
/// transparent to hits, and `ignoreParentGroups` starts afresh from this group. A group with
/// alpha 0 that blocks input still catches hits.
class Group final : public Component {
  ENGINE_TYPE(Group)

 public:
  /// 0–1.
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksInput = true;
  bool ignoreParentGroups = false;

  /// Applies this group to what its parents gave.
  void Apply(GroupState& state) const;
  /// The state of `object` from every active and enabled group at and above it.
  static GroupState Resolve(const SceneObject& object);
};

}  // namespace engine::ui
