#pragma once
// One screen state of a StateMachine, a component on the machine's object.
#include "engine/core/Component.h"

namespace dino {

class State : public engine::Component {
 public:
  virtual void Enter() {}
  virtual void Exit() {}
};

}  // namespace dino
