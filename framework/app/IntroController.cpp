#include "app/IntroController.h"

#include "app/ApplicationController.h"

namespace dino {

void IntroController::OnBeforeFirstFrame() { StartRoutine(IntroAnimation()); }

engine::Routine IntroController::IntroAnimation() {
  co_await engine::WaitSeconds(kIntroSeconds);
  if (ApplicationController* app = ApplicationController::Instance()) app->LoadFirstScene();
}

}  // namespace dino
