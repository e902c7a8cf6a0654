#include "states/StateMachine.h"

namespace dino {

void StateMachine::Transition(State* value) {
  if (_currentState.Get() == value || _inTransition) return;
  _inTransition = true;
  // Cleared on every way out, so a failing Exit or Enter does not lock the machine.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_inTransition};
  if (State* current = _currentState.Get()) current->Exit();
  _currentState = value;
  if (value) value->Enter();
}

}  // namespace dino
