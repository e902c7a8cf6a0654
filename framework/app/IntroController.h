#pragma once
// The intro scene's controller: five seconds, then the first scene.
#include "engine/core/Component.h"
#include "engine/routines/Routine.h"

namespace dino {

class IntroController : public engine::Component {
 public:
  static constexpr float kIntroSeconds = 5.f;

  engine::Routine IntroAnimation();

 protected:
  void OnBeforeFirstFrame() override;
};

}  // namespace dino
