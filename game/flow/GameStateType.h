#pragma once

#include <functional>

#include "toolkit/fsm/StateBase.h"

class IInputsListener;

/// A game state: the machine's callbacks plus the provider of the listener that receives touch
/// input while the state is current.
class GameStateType : public Varn::LumoToolkit::FSM::StateBase<GameStateType> {
 public:
  /// May be empty: the state takes no input. The listener is not owned.
  std::function<IInputsListener*()> getInputsListenerFunc;
};
