#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

/// One authored binding: call `method` on `target` with `argument`, or, without one, with the
/// event's first argument when the method takes a parameter of that kind.
struct EventBinding {
  Ref<Component> target;
  std::string method;
  MethodArg argument;
};

/// The part of BoundEvent that does not depend on its arguments: the authored bindings.
class BoundEventBase {
 public:
  /// The kind of the event's first argument that a binding without a constant may pass on.
  explicit BoundEventBase(ParamKind eventArg) : eventArg_(eventArg) {}
  BoundEventBase(const BoundEventBase&) = delete;
  BoundEventBase& operator=(const BoundEventBase&) = delete;
  ~BoundEventBase();

  /// The authored bindings, in call order.
  const std::vector<EventBinding>& Bindings() const { return bindings_; }
  std::vector<EventBinding>& Bindings() { return bindings_; }
  /// Adds a binding in code (files declare theirs).
  void AddBinding(Ref<Component> target, std::string method, MethodArg argument = {});
  void ClearBindings() { bindings_.clear(); }
  /// The kind of the event's first argument, None when it has none that can be bound.
  ParamKind EventArg() const { return eventArg_; }

  /// Why `binding` cannot be called ("Player has no method 'Go'"), or "" when it can. An empty
  /// or destroyed target gives "the binding has no target".
  std::string CheckBinding(const EventBinding& binding) const;

 protected:
  /// Calls every binding in order; `eventArg` is the event's first argument when it has a
  /// bindable kind. A binding that cannot be called is skipped with a warning. Returns false
  /// when a bound method destroyed the event, which must not be touched then.
  bool InvokeBindings(const MethodArg& eventArg) const;

 private:
  // One running InvokeBindings, on its caller's stack.
  struct Frame {
    Frame* outer = nullptr;
    bool gone = false;
  };

  std::vector<EventBinding> bindings_;
  ParamKind eventArg_;
  mutable Frame* frames_ = nullptr;
};

namespace detail {
template <class... Args>
struct FirstParamKind {
  static constexpr ParamKind value = ParamKind::None;
};
template <class A, class... Rest>
struct FirstParamKind<A, Rest...> {
  static constexpr ParamKind value = ParamKindOf<A>();
};
}  // namespace detail

/// An Event with authored bindings: Invoke calls the run-time listeners, then the bindings.
/// Run-time listeners are never copied by Clone; bindings are, with their targets remapped.
template <class... Args>
class BoundEvent : public BoundEventBase {
 public:
  BoundEvent() : BoundEventBase(detail::FirstParamKind<Args...>::value) {}

  /// Adds a run-time listener; keep the id to remove it.
  template <class F>
  ListenerId Add(F&& callback) {
    return event_.Add(std::forward<F>(callback));
  }
  /// Removes a run-time listener; unknown ids are ignored.
  void Remove(ListenerId id) { event_.Remove(id); }
  /// Whether a run-time listener is registered (bindings do not count).
  bool HasListeners() const { return event_.HasListeners(); }
  /// Number of run-time listeners.
  int ListenerCount() const { return event_.ListenerCount(); }
  /// Removes every run-time listener; the bindings stay.
  void Clear() { event_.Clear(); }
  /// The run-time listeners as a plain Event (for ScopedListener).
  Event<Args...>& Listeners() { return event_; }

  /// Calls the run-time listeners, then the bindings. A listener or bound method may destroy the
  /// event (or its owner): the invocation ends there and returns false, and the caller must not
  /// touch the event again.
  bool Invoke(Args... args) {
    if (!event_.Invoke(args...)) return false;
    if (Bindings().empty()) return true;
    return InvokeBindings(FirstArg(args...));
  }

 private:
  static MethodArg FirstArg() { return {}; }
  template <class A, class... Rest>
  static MethodArg FirstArg(const A& first, const Rest&...) {
    if constexpr (detail::ParamKindOf<A>() == ParamKind::Component)
      return MethodArg(std::in_place_type<Component*>, first);
    else if constexpr (detail::ParamKindOf<A>() != ParamKind::None)
      return MethodArg(first);
    else
      return {};
  }

  Event<Args...> event_;
};

}  // namespace engine
