#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Component;
namespace detail {
template <class T>
struct CallProbe;
}
class Transform;
class Runtime;
class Clock;
class Collider;

/// The calls a component type overrides; the runtime only calls those (per-call lists).
enum ComponentCall : std::uint32_t {
  kCallStart = 1u << 0,
  kCallStep = 1u << 1,
  kCallFrame = 1u << 2,
  kCallAfterFrame = 1u << 3,
};

/// Base of every behaviour attached to a SceneObject. Owned by its scene object.
///
/// Lifecycle: OnCreate once, the first time the object is active in the hierarchy; OnEnabled
/// after it and whenever it becomes enabled and active; OnStart once before its first OnStep,
/// OnFrame or OnAfterFrame; OnStep every physics step, OnFrame every frame, OnAfterFrame after
/// every OnFrame; OnDisabled when disabled or deactivated and before OnDestroyed; OnDestroyed
/// if it was created. Deactivation, disabling and destruction stop its routines.
class Component : public Object {
 public:
  Component();
  ~Component() override;

  /// The scene object this component is attached to.
  SceneObject& Owner() const { return *owner_; }
  /// The owner's transform.
  Transform& GetTransform() const;
  /// The runtime of the owner's scene; throws for objects outside a running scene.
  Runtime& GetRuntime() const;
  /// The clock of GetRuntime().
  Clock& GetClock() const;

  bool Enabled() const { return enabled_; }
  /// Enables or disables; OnEnabled / OnDisabled follow when the object is active.
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool ActiveAndEnabled() const;
  /// Whether OnCreate has run.
  bool Created() const { return created_; }

  /// Starts a routine owned by this component and runs it to its first wait at once.
  /// Returns an empty handle when it ends at once or the component is not active and enabled.
  RoutineHandle StartRoutine(Routine routine);
  /// Stops a routine of this component; unknown or finished handles are ignored.
  void StopRoutine(RoutineHandle handle);
  /// Stops every routine of this component.
  void StopRoutines();
  /// Number of routines of this component that are running.
  int RoutineCount() const { return static_cast<int>(routines_.size()); }

  /// First component of type T on the owner, or null.
  template <class T>
  T* Get() const;

  /// Called by the physics when another collider begins to overlap one of this object's.
  virtual void OnTriggerEntered(Collider& other) { (void)other; }
  virtual void OnAppPaused(bool paused) { (void)paused; }
  virtual void OnAppFocused(bool focused) { (void)focused; }
  virtual void OnAppQuit() {}
  /// Authoring mode: after fields were loaded or edited.
  virtual void OnEdited() {}

  const std::string& DisplayName() const override;

 protected:
  // The lifecycle calls, made by the runtime only (see the class comment). Overrides may be
  // public, protected or final; the runtime finds which ones a type overrides on its own.
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnStep() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

 private:
  friend class SceneObject;
  friend class Runtime;
  friend class Lifecycle;
  friend struct detail::RoutineRoot;
  friend class RoutineScheduler;
  template <class T>
  friend struct detail::CallProbe;

  SceneObject* owner_ = nullptr;
  std::uint32_t calls_ = 0;
  // Index in the runtime's lists of OnStep, OnFrame and OnAfterFrame calls, or -1.
  int stepSlot_ = -1;
  int frameSlot_ = -1;
  int afterFrameSlot_ = -1;
  std::int32_t startSlot_ = -1;
  bool enabled_ = true;
  bool created_ = false;
  bool enabledCalled_ = false;  // OnEnabled ran and OnDisabled has not yet
  bool started_ = false;
  bool destroyedCalled_ = false;
  std::vector<detail::RoutineRoot*> routines_;
};

namespace detail {

/// Reads which calls T overrides from the types of its member functions. Deriving from T
/// reaches overrides T keeps protected; a final T is read directly (its overrides must then be
/// public or inherited).
template <class T>
struct CallProbe : std::conditional_t<std::is_final_v<T>, Component, T> {
  using Reader = std::conditional_t<std::is_final_v<T>, T, CallProbe>;
  static constexpr std::uint32_t Calls() {
    using Base = void (Component::*)();
    std::uint32_t calls = 0;
    if constexpr (!std::is_same_v<decltype(&Reader::OnStart), Base>) calls |= kCallStart;
    if constexpr (!std::is_same_v<decltype(&Reader::OnStep), Base>) calls |= kCallStep;
    if constexpr (!std::is_same_v<decltype(&Reader::OnFrame), Base>) calls |= kCallFrame;
    if constexpr (!std::is_same_v<decltype(&Reader::OnAfterFrame), Base>) calls |= kCallAfterFrame;
    return calls;
  }
};

/// Which calls T overrides, worked out from its member function types.
template <class T>
constexpr std::uint32_t CallsOf() {
  return CallProbe<T>::Calls();
}

}  // namespace detail

}  // namespace engine
