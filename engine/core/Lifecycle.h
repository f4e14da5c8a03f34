#pragma once

#include <exception>

namespace engine {

class Component;
class SceneObject;
class Runtime;

/// The lifecycle calls of components, made in one place so that every call is guarded and the
/// runtime's per-call lists follow. Internal to the engine core.
class Lifecycle {
 public:
  /// After `object`'s hierarchy became active: OnCreate / OnEnabled below it, parents first.
  static void Activated(SceneObject& object);
  /// After `object`'s hierarchy became inactive: OnDisabled below it, parents first.
  static void Deactivated(SceneObject& object);
  /// A component was attached to an object that is active in the hierarchy.
  static void Attached(Component& component);
  /// A component's enabled flag changed.
  static void EnabledChanged(Component& component);
  /// Runs OnDisabled and OnDestroyed below `object` and deletes it.
  static void DestroyObject(SceneObject& object);
  /// Runs OnDisabled and OnDestroyed of `component` and deletes it.
  static void DestroyComponent(Component& component);

  /// Recomputes ActiveInHierarchy below `object` from its parent's state.
  static void SetHierarchyFlagsOf(SceneObject& object, bool parentActive);

  /// Runs `call` on `component`, catching and logging what it throws.
  template <class F>
  static void Guarded(Component& component, const char* callName, F&& call);
  static void LogEscaped(Component& component, const char* callName, const char* what);

 private:
  class Snapshot;
  static void Enable(Component& component);
  static void Disable(Component& component);
  static void CreateAndEnable(Component& component);
  static void MarkDying(SceneObject& object);
  static void DisableBelow(SceneObject& object);
  static void DestroyedBelow(SceneObject& object);
};

template <class F>
void Lifecycle::Guarded(Component& component, const char* callName, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    LogEscaped(component, callName, e.what());
  } catch (...) {
    LogEscaped(component, callName, "unknown exception");
  }
}

}  // namespace engine
