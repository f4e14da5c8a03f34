#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Math.h"

namespace engine {

/// Deep copy of `original` and everything below it through the field tables, as a child of
/// `parent` (null: a root of the original's scene when it is live, else of the current
/// runtime's scene), at `localPosition` and `localRotation` in the parent's space, with its
/// own active flag set to `active`. References to objects and components inside the original
/// go to their copies; all others are kept. The whole copy is built and remapped before any
/// OnCreate runs; then OnCreate and OnEnabled run, parents first, where it is active. The copy
/// has the original's name. Returns null, logging why, when the copy cannot be made.
SceneObject* Clone(const SceneObject& original, SceneObject* parent, Vec3 localPosition,
                   Quat localRotation, bool active);
/// Clone keeping the original's local placement and its own active flag.
SceneObject* Clone(const SceneObject& original, SceneObject* parent);

namespace detail {
Component* CloneComponentOwner(const Component& component, SceneObject* parent,
                               const Vec3* localPosition, const Quat* localRotation,
                               const bool* active);
}  // namespace detail

/// Clones the object holding `component` and returns the copy's matching component.
template <class T>
T* Clone(const T* component, SceneObject* parent, Vec3 localPosition, Quat localRotation,
         bool active) {
  if (!component) return nullptr;
  return dynamic_cast<T*>(
      detail::CloneComponentOwner(*component, parent, &localPosition, &localRotation, &active));
}
/// As above, keeping the original's local placement and own active flag.
template <class T>
T* Clone(const T* component, SceneObject* parent) {
  static_assert(std::is_base_of_v<Component, T>,
                "clone a scene object by reference, a component by pointer");
  if (!component) return nullptr;
  return dynamic_cast<T*>(
      detail::CloneComponentOwner(*component, parent, nullptr, nullptr, nullptr));
}

}  // namespace engine
