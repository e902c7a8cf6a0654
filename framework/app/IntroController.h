#pragma once
// The intro scene's controller: five seconds, then the first scene; after its
// first second a tap or a key moves on at once.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace dino {

class IntroController : public engine::Component {
 public:
  static constexpr float kIntroSeconds = 5.f;
  // Before this a tap is most likely the one that started the game.
  static constexpr float kSkippableAfterSeconds = 1.f;

  engine::Routine IntroAnimation();

 protected:
  void OnBeforeFirstFrame() override;
};

}  // namespace dino
