#include "app/IntroController.h"

#include "app/ApplicationController.h"
#include "engine/runtime/Runtime.h"

namespace dino {

void IntroController::OnBeforeFirstFrame() { StartRoutine(IntroAnimation()); }

engine::Routine IntroController::IntroAnimation() {
  // Counted as a plain wait of five seconds counts, plus the skip.
  double elapsed = 0.0;
  co_await engine::PolledWait{[this, &elapsed](float dt) {
    elapsed += dt;
    if (elapsed + 1e-6 >= kIntroSeconds) return true;
    engine::Runtime* rt = GetRuntime();
    return elapsed + 1e-6 >= kSkippableAfterSeconds && rt &&
           (rt->Pointer().pressedThisFrame || rt->Keys().pressedThisFrame);
  }};
  if (ApplicationController* app = ApplicationController::Instance()) app->LoadFirstScene();
}

}  // namespace dino
