#pragma once

#include <cstdint>

namespace engine {
class Component;
}

namespace engine::ui {

class Visual;
class Group;
class Canvas;

/// Which UI base classes a component is, worked out once per concrete type: the per-frame
/// walks over the hierarchy ask this instead of casting every component.
struct ComponentKind {
  Visual* visual = nullptr;
  Group* group = nullptr;
  Canvas* canvas = nullptr;

  static ComponentKind Of(Component* component);
};

}  // namespace engine::ui
