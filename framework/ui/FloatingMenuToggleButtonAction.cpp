/*
 * Toggles the nearest menu at or above the button and spins the button when that menu changes
 * state. The spin hangs on the menu's event rather than on Execute, so a toggle from another
 * caller turns the button too.
 */
#include "ui/FloatingMenuToggleButtonAction.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace dino {

FloatingMenuController* FloatingMenuToggleButtonAction::menu() const {
  return Owner().GetComponentInParent<FloatingMenuController>();
}

void FloatingMenuToggleButtonAction::OnBeforeFirstFrame() {
  if (FloatingMenuController* m = menu())
    m->AddOnToggleMenu(FloatingMenuController::ToggleMenuEvent::Handler::Bind(
        this, &FloatingMenuToggleButtonAction::OnMenuToggled));
}

void FloatingMenuToggleButtonAction::Execute() {
  if (FloatingMenuController* m = menu()) m->ToggleMenu(!m->Open(), false);
}

void FloatingMenuToggleButtonAction::OnMenuToggled(engine::Object*, const EventArgs&) {
  FloatingMenuController* m = menu();
  if (!m) return;
  engine::Transform& t = GetTransform();
  // The angle a previous turn left (±360) reads as 0 again, so every toggle
  // is exactly one full turn.
  glm::vec3 euler = t.LocalEulerAngles();
  euler.z = std::fmod(euler.z, 360.f);
  t.SetLocalEulerAngles(euler);
  // The event comes before Open changes, so Open() being true means the menu is closing: -360 for
  // closing, 360 for opening.
  engine::Tweens::Rotate(t, {0.f, 0.f, m->Open() ? -360.f : 360.f}, kTurnSeconds,
                         engine::RotateMode::FastBeyond360);
}

}  // namespace dino
