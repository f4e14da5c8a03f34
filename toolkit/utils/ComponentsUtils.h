#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Varn::LumoToolkit {

/// Component lookups that fill a reference only when it is not already set. Only
/// GetRequiredComponent treats a destroyed component in the reference as missing; the children
/// and parent lookups keep any reference that was ever set.
class ComponentsUtils {
 public:
  ComponentsUtils() = delete;

  /// The first T on `parent`'s scene object, or null.
  template <class T>
  static T* GetRequiredComponent(const engine::Component& parent) {
    return parent.Owner().Get<T>();
  }

  /// True at once when `componentToFind` is set and alive; otherwise fills it with the first T
  /// on `parent`'s scene object and says whether there was one.
  template <class T>
  static bool GetRequiredComponent(const engine::Component& parent,
                                   engine::Ref<T>& componentToFind) {
    if (componentToFind) return true;
    componentToFind = parent.Owner().Get<T>();
    return static_cast<bool>(componentToFind);
  }

  /// True at once when `componentToFind` is set, destroyed or not; otherwise fills it with the
  /// first T on `parent`'s scene object or below it (active objects only, depth-first).
  template <class T>
  static bool GetRequiredComponentInChildren(const engine::Component& parent,
                                             engine::Ref<T>& componentToFind) {
    if (componentToFind.IsSet()) return true;
    componentToFind = parent.Owner().FindDown<T>();
    return static_cast<bool>(componentToFind);
  }

  /// True at once when `componentToFind` is set, destroyed or not; otherwise fills it with the
  /// first T on `parent`'s scene object or its nearest ancestor holding one.
  template <class T>
  static bool GetRequiredComponentInParent(const engine::Component& parent,
                                           engine::Ref<T>& componentToFind) {
    if (componentToFind.IsSet()) return true;
    componentToFind = parent.Owner().FindUp<T>();
    return static_cast<bool>(componentToFind);
  }
};

}  // namespace Varn::LumoToolkit
