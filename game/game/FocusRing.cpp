/*
 * Keeps a ring drawn around a target that may sit on another canvas. Show stores the target and
 * switches the ring object on or off; OnAfterFrame repeats the placement while the ring is visible
 * and hides it once the target is gone or inactive. Place does the geometry by way of the screen,
 * the one space both canvases share.
 */
#include "game/FocusRing.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"

namespace dino {

FocusRing* FocusRing::Of(engine::Runtime* runtime) {
  return runtime ? runtime->FindFirst<FocusRing>() : nullptr;
}

bool FocusRing::Visible() const {
  engine::RectTransform* r = ring.Get();
  return r && r->Owner().ActiveSelf();
}

void FocusRing::Show(engine::SceneObject* target) {
  target_ = target;
  if (engine::RectTransform* r = ring.Get()) r->Owner().SetActive(target != nullptr);
  // Placed at once, so the ring does not wait for the next OnAfterFrame. With a null target Place
  // returns early and the old position stays.
  Place();
}

void FocusRing::OnAfterFrame() {
  if (!Visible()) return;
  engine::SceneObject* t = target_.Get();
  if (!t || !t->ActiveInHierarchy()) {
    Hide();
    return;
  }
  Place();
}

void FocusRing::Place() {
  engine::SceneObject* t = target_.Get();
  engine::RectTransform* r = ring.Get();
  auto* targetRect = t ? t->GetComponent<engine::RectTransform>() : nullptr;
  engine::Canvas* from = t ? t->GetComponentInParent<engine::Canvas>() : nullptr;
  engine::Canvas* to = r ? r->Owner().GetComponentInParent<engine::Canvas>() : nullptr;
  engine::SceneObject* parent = r ? r->Owner().Parent() : nullptr;
  if (!targetRect || !from || !to || !parent) return;
  engine::Affine2 fromToScreen, toToScreen, screenToWorld;
  if (!from->RootCanvas()->WorldToScreen(fromToScreen) ||
      !to->RootCanvas()->WorldToScreen(toToScreen) || !toToScreen.Inverse(screenToWorld))
    return;
  // The target's corners, through the screen, into the ring's parent.
  const glm::mat4 toParent = parent->GetTransform().WorldToLocal();
  // The box starts inside out, so the first corner replaces both ends.
  glm::vec2 lo(1e30f), hi(-1e30f);
  for (const glm::vec3& c : targetRect->WorldCorners()) {
    glm::vec2 world = screenToWorld.Apply(fromToScreen.Apply(glm::vec2(c)));
    glm::vec2 local(toParent * glm::vec4(world, 0.f, 1.f));
    lo = glm::min(lo, local);
    hi = glm::max(hi, local);
  }
  engine::Rect parentRect{0.f, 0.f, 0.f, 0.f};
  if (auto* pr = parent->GetComponent<engine::RectTransform>()) parentRect = pr->Rect();
  // SetAnchoredPosition counts from the parent's lower-left, so the rectangle's own origin is
  // taken off: lo.x 100, margin 14 and parentRect.x -400 give 100 - 14 + 400 = 486.
  const glm::vec2 position = lo - glm::vec2(margin) - glm::vec2(parentRect.x, parentRect.y);
  // The margin counts once on each side: a target 200 wide gets a ring 228 wide.
  const glm::vec2 size = hi - lo + glm::vec2(2.f * margin);
  // Only a real move changes the picture: a still ring costs no redraw.
  if (glm::distance(r->AnchoredPosition(), position) > 0.5f) r->SetAnchoredPosition(position);
  if (glm::distance(r->SizeDelta(), size) > 0.5f) r->SetSizeDelta(size);
}

}  // namespace dino
