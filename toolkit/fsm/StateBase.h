#pragma once

#include <functional>
#include <type_traits>

namespace Varn::LumoToolkit::FSM {

/// A state of a FiniteStateMachine: enter, update and leave callbacks and an optional timed
/// automatic transition. T is the concrete state type and derives from StateBase<T>. States
/// are owned by whoever builds the machine; the machine only points at them.
template <class T>
class StateBase {
 public:
  StateBase() = default;
  virtual ~StateBase() {
    // Checked here rather than on the class: T is still incomplete where it names its base.
    static_assert(std::is_base_of_v<StateBase<T>, T>, "T must derive from StateBase<T>");
  }
  StateBase(const StateBase&) = default;
  StateBase& operator=(const StateBase&) = default;

  /// Seconds after entering at which the automatic transition falls due.
  float MaxDuration() const { return maxDuration; }
  void SetMaxDuration(float seconds) { maxDuration = seconds; }

  /// Target of the automatic transition (not owned); null means none.
  StateBase<T>* NextState() const { return nextState; }
  void SetNextState(StateBase<T>* state) { nextState = state; }

  /// Run on entering; may be empty.
  std::function<void()> startAction;
  /// Run on every update of the machine while this state is current; may be empty.
  std::function<void()> updateAction;
  /// Run on leaving; may be empty.
  std::function<void()> leaveAction;

  /// Moves on to `next` once `duration` seconds of game time have passed in this state.
  void SetAutoTransition(StateBase<T>* next, float duration) {
    SetMaxDuration(duration);
    SetNextState(next);
  }

  void Enter() {
    if (startAction) startAction();
  }
  void Update() {
    if (updateAction) updateAction();
  }
  void Leave() {
    if (leaveAction) leaveAction();
  }

 private:
  float maxDuration = 0.0f;
  StateBase<T>* nextState = nullptr;
};

}  // namespace Varn::LumoToolkit::FSM
