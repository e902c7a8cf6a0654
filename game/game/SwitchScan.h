#pragma once
// One-switch play: with switch access on, the focus moves on by itself at
// the pace a grown-up set, from piece to piece (and button to button); a
// press of the switch (Space or Enter, as switch interfaces present
// themselves) picks the focused piece, the scan then carries it across the
// places and past its home, and a second press drops it. Each press starts
// the pace again, so the child always has a whole pace to act.
#include "engine/core/Component.h"

namespace dino {

class SwitchScan : public engine::Component {
 public:
  // Steps taken so far (for tests and the bench).
  int Steps() const { return steps_; }
  void OnFrame() override;

 private:
  // The settings as last read: every frame would cost a settings lookup.
  static constexpr float kRecheckSeconds = 0.5f;
  float sinceCheck_ = kRecheckSeconds;
  bool on_ = false;
  float pace_ = 0.f;
  float elapsed_ = 0.f;
  int steps_ = 0;
};

}  // namespace dino
