#pragma once

#include <cstdint>

namespace engine {
class Component;
}

namespace engine::ui {

class Visual;
class Group;
class Canvas;

/// A component cast to each UI base class it is (null where it is not one), the answer cached
/// once per concrete type: the per-frame walks over the hierarchy ask this instead of casting
/// every component.
struct UiCasts {
  Visual* visual = nullptr;
  Group* group = nullptr;
  Canvas* canvas = nullptr;

  static UiCasts Of(Component* component);
};

}  // namespace engine::ui
