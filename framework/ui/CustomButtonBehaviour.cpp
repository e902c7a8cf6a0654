/*
 * Applies one state's colours to the parts of a button. DoStateTransition picks the colour pair,
 * then sends each part through helpers that skip a null part and either set the value at once or
 * start a tween. The asset keeps no per-button data, so many buttons can share it.
 */
#include "ui/CustomButtonBehaviour.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/CustomButton.h"

namespace dino {

void CustomButtonBehaviour::StateColor::Reflect(engine::TypeBuilder<StateColor>& t) {
  t.Field("foregroundColor", &StateColor::m_ForegroundColor)
      .Field("backgroundColor", &StateColor::m_BackgroundColor);
}

// The four states start from this same pair, so until an asset changes them only the selection
// image sets Highlighted and Pressed apart from Normal and Disabled.
CustomButtonBehaviour::StateColor CustomButtonBehaviour::defaultColor() {
  return StateColor(engine::Color::FromBytes(255, 255, 255, 255),
                    engine::Color::FromBytes(245, 245, 245, 255));
}

void CustomButtonBehaviour::DoStateTransition(CustomButton& button, State state,
                                              bool instant) const {
  // Normal has no case of its own and keeps this set.
  const StateColor* colors = &normal;
  switch (state) {
    case State::Disabled:
      colors = &disabled;
      break;
    case State::Pressed:
      colors = &pressed;
      break;
    case State::Highlighted:
      colors = &highlighted;
      break;
    default:
      break;
  }
  DoColorTween(button.text(), colors->foregroundColor(), instant);
  DoColorTween(button.icon(), colors->foregroundColor(), instant);
  if (setBackgroundColor) DoColorTween(button.background(), colors->backgroundColor(), instant);
  DoColorTween(button.selection(), colors->foregroundColor(), instant);
  // For example, Pressed with instant false fades the selection image to 1 over
  // transitionDuration, and Disabled fades it to 0.
  DoToggleTween(button.selection(), state == State::Highlighted || state == State::Pressed,
                instant);
}

void CustomButtonBehaviour::DoColorTween(engine::Text* target, const engine::Color& color,
                                         bool instant) const {
  if (!target) return;
  if (instant)
    target->SetColor(color);
  else
    engine::Tweens::Color(*target, color, transitionDuration);
}

void CustomButtonBehaviour::DoColorTween(engine::Image* target, const engine::Color& color,
                                         bool instant) const {
  if (!target) return;
  if (instant)
    target->SetColor(color);
  else
    engine::Tweens::Color(*target, color, transitionDuration);
}

void CustomButtonBehaviour::DoToggleTween(engine::Image* target, bool showSelection,
                                          bool instant) const {
  if (!target) return;
  if (instant) {
    target->Owner().SetActive(showSelection);
    return;
  }
  // An instant hide may have left the object inactive, so it is switched on before the fade. After
  // a fade to 0 it stays active, merely transparent.
  target->Owner().SetActive(true);
  engine::Tweens::Fade(static_cast<engine::IAlphaTarget&>(*target), showSelection ? 1.f : 0.f,
                       transitionDuration);
}

}  // namespace dino
