#pragma once

#include <concepts>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "toolkit/fsm/StateBase.h"

namespace Varn::LumoToolkit::FSM {

/// Holds the current state, runs its update once per Update and switches states on request or
/// when the current state's automatic transition falls due. Durations are in scaled game
/// seconds of the current runtime's clock, so they stand still while the time scale is 0.
/// The states are not owned; they must outlive their use here.
template <class StateType>
requires std::derived_from<StateType, StateBase<StateType>>
class FiniteStateMachine {
 public:
  /// The current state, null before the first SetState.
  StateType* CurrentState() const { return currentState; }
  /// Replaces the current state without running any callback or restarting its duration.
  void SetCurrentState(StateType* state) { currentState = state; }

  /// Leaves the current state and enters `state`; null is ignored. Entering the current state
  /// again leaves it and re-enters it. An enter callback may set a further state.
  void SetState(StateType* state) {
    if (!state) return;
    if (currentState) currentState->Leave();
    currentStateStartTime = GameTimeNow();
    currentState = state;
    currentState->Enter();
  }

  /// Called once per frame by the owner: the current state's update, then its automatic
  /// transition (tested on the state current after that update).
  void Update() {
    if (!currentState) return;
    currentState->Update();
    StateType* state = currentState;
    StateBase<StateType>* next = state->NextState();
    if (!next) return;
    if (GetCurrentStateDuration() < state->MaxDuration()) return;
    auto* target = dynamic_cast<StateType*>(next);
    if (!target) {
      engine::Log::Error("Automatic transition target is not a state of this machine");
      return;
    }
    SetState(target);
  }

  /// Scaled game seconds since the current state was last entered.
  float GetCurrentStateDuration() const { return GameTimeNow() - currentStateStartTime; }

 private:
  static float GameTimeNow() { return static_cast<float>(engine::Clock::Current().FrameNow()); }

  StateType* currentState = nullptr;
  float currentStateStartTime = 0.0f;
};

}  // namespace Varn::LumoToolkit::FSM
