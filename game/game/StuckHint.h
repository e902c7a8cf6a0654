#pragma once
// Helps a child who is stuck: after `waitSeconds` in a round without a correct
// drop, the piece that belongs to the marked place (in free order: the first
// open one) wiggles and the place pulses once; again after every further wait. Any touch starts the
// wait over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"

namespace dino {

class ControllFinal;
class MainGameState;

class StuckHint : public engine::Component {
 public:
  float waitSeconds = 8.f;
  // Degrees each way of the wiggle, and the place's pulse scale.
  float wiggleDegrees = 14.f;
  float pulseScale = 1.25f;
  engine::Ref<MainGameState> game;
  engine::Ref<ControllFinal> drawer;

  // Hints shown since the component started (tests and screenshots).
  int HintsShown() const { return hints_; }
  // The wiggle and pulse now, whatever the wait.
  void Show();

  void OnFrame() override;
  void OnDisable() override;

 private:
  bool RoundUnderWay() const;
  void Settle();
  void HideGlow();

  float idle_ = 0.f;
  int placed_ = -1;
  int hints_ = 0;
  engine::Sequence wiggle_;
  engine::Sequence pulse_;
};

}  // namespace dino
