/*
 * Sends Init, Enter and Exit through one routine that either fades the canvas group or switches
 * the canvas at once.
 */
#include "states/FadeCanvasStateTransition.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "states/BaseCanvasState.h"

namespace dino {

void FadeCanvasStateTransition::Init(BaseCanvasState& state) const {
  DoTransition(state, false, true);
}
void FadeCanvasStateTransition::Enter(BaseCanvasState& state) const {
  DoTransition(state, true, false);
}
void FadeCanvasStateTransition::Exit(BaseCanvasState& state) const {
  DoTransition(state, false, false);
}

void FadeCanvasStateTransition::DoTransition(BaseCanvasState& state, bool active,
                                             bool instant) const {
  engine::SceneObject* canvas = state.canvas.Get();
  if (!canvas) return;
  engine::CanvasGroup* group = state.canvasGroup.Get();
  if (!instant) {
    if (active) canvas->MoveToLast();
    if (group) {
      // Activated before the fade starts, so the fade-in can be seen.
      if (active) canvas->SetActive(true);
      // An interrupted fade-out must never hide a canvas that fades in again.
      engine::Tweens::Kill(*group, false);
      // The callback runs up to 0.3 s later, when the canvas may be gone, so it holds a Ref and
      // tests it.
      engine::Ref<engine::SceneObject> target(canvas);
      engine::Tweens::Fade(*group, active ? 1.f : 0.f, kDuration).OnComplete([target, active] {
        if (!active && target) target->SetActive(false);
      });
      // Returns early so that a canvas fading out stays active until its fade completes.
      return;
    }
  } else if (group) {
    // Init sets alpha to 0 here, so the first fade-in starts from transparent.
    group->SetAlpha(active ? 1.f : 0.f);
  }
  canvas->SetActive(active);
}

}  // namespace dino
