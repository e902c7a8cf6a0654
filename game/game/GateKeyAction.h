#pragma once
// A key of the grown-ups' gate: hands its digit to the gate (0: close).
#include "engine/core/Object.h"
#include "ui/ButtonAction.h"

namespace dino {

class GrownUpGate;

class GateKeyAction : public ButtonAction {
 public:
  int digit = 0;
  engine::Ref<GrownUpGate> gate;

  void Execute() override;
};

}  // namespace dino
