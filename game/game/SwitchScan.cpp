#include "game/SwitchScan.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/AccessSettings.h"
#include "game/KeyboardPlay.h"

namespace dino {

void SwitchScan::OnFrame() {
  engine::Runtime* rt = GetRuntime();
  if (!rt) return;
  sinceCheck_ += engine::Time::DeltaTime();
  if (sinceCheck_ >= kRecheckSeconds) {
    sinceCheck_ = 0.f;
    on_ = AccessSettings::SwitchAccess();
    pace_ = on_ ? AccessSettings::SwitchPace() : 0.f;
  }
  if (!on_) {
    elapsed_ = 0.f;
    return;
  }
  const float pace = pace_;
  // The press itself is KeyboardPlay's; here it only restarts the pace.
  if (rt->Keys().navigation) {
    elapsed_ = 0.f;
  } else {
    elapsed_ += engine::Time::DeltaTime();
    if (elapsed_ >= pace) {
      elapsed_ = 0.f;
      ++steps_;
      if (KeyboardPlay* keys = KeyboardPlay::Of(rt)) keys->Advance(+1);
    }
  }
  // Nothing else need move meanwhile: the loop rests until the next step.
  rt->RequestWakeIn(pace - elapsed_);
}

}  // namespace dino
