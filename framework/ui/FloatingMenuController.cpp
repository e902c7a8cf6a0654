/*
 * Keeps a panel's width in step with an open flag. A toggle sets or tweens the width, raises the
 * toggle event if the flag is about to change, then stores the flag. While the component is
 * enabled, storing it calls ToggleMenu again through the property handler; that nested call finds
 * the flag equal, so it raises and stores nothing, which ends the recursion.
 */
#include "ui/FloatingMenuController.h"

#include "engine/assets/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"

namespace dino {

FloatingMenuController::FloatingMenuController() {
  OnToggleMenu.Add([](engine::Object*, const EventArgs&) {});
}

void FloatingMenuController::Reflect(engine::TypeBuilder<FloatingMenuController>& type) {
  type.Field("m_OpenWidth", &FloatingMenuController::m_OpenWidth)
      .Field("m_Open", &FloatingMenuController::m_Open);
}

void FloatingMenuController::ToggleMenu() { ToggleMenu(!Open(), false); }

void FloatingMenuController::ToggleMenu(bool open, bool instant) {
  const float width = open ? m_OpenWidth : 0.f;
  if (engine::RectTransform* rect = rectTransform.Get()) {
    engine::Runtime* rt = GetRuntime();
    const bool playing = rt && rt->IsPlaying();
    if (!playing || instant)
      rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    else
      engine::Tweens::Size(*rect, {width, rect->SizeDelta().y}, kAnimationSeconds);
  }
  // Raised before Open changes: handlers see the state being left.
  if (m_Open != open) OnToggleMenu.Invoke(this, EventArgs::Empty());
  SetOpen(open);
}

void FloatingMenuController::OnEnable() {
  AddOnPropertyChanged(this, &FloatingMenuController::OnMenuPropertyChanged);
}

// Starts closed even if the scene file loaded m_Open as true; toggle handlers are then called.
void FloatingMenuController::OnBeforeFirstFrame() { ToggleMenu(false, true); }

void FloatingMenuController::OnDisable() {
  RemoveOnPropertyChanged(this, &FloatingMenuController::OnMenuPropertyChanged);
}

// Also applies a new OpenWidth: raised from 200 to 300 on an open menu, it resizes the panel
// without a toggle event.
void FloatingMenuController::OnMenuPropertyChanged(engine::Object*,
                                                   const PropertyChangedEventArgs&) {
  ToggleMenu(Open(), false);
}

}  // namespace dino
