/*
 * Shows and hides a canvas, leaving both wholly to the transition when one is set.
 */
#include "states/BaseCanvasState.h"

namespace dino {

void BaseCanvasState::OnCreate() {
  if (canvas) canvasGroup = canvas->GetComponent<engine::CanvasGroup>();
  // Comes after the group lookup, because a transition's Init may already use canvasGroup.
  if (transition)
    transition->Init(*this);
  else if (canvas)
    canvas->SetActive(false);
}

void BaseCanvasState::Enter() {
  State::Enter();
  if (transition)
    transition->Enter(*this);
  else if (canvas)
    canvas->SetActive(true);
}

void BaseCanvasState::Exit() {
  State::Exit();
  if (transition)
    transition->Exit(*this);
  else if (canvas)
    canvas->SetActive(false);
}

}  // namespace dino
