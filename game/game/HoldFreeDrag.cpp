#include "game/HoldFreeDrag.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectTransform.h"
#include "game/AccessSettings.h"
#include "game/ComparePosition.h"
#include "game/PecaControll.h"
#include "game/RoundPicker.h"

namespace dino {

namespace {
bool OnBoard(engine::SceneObject* board, glm::vec2 screen) {
  auto* rt = board ? board->GetComponent<engine::RectTransform>() : nullptr;
  engine::Canvas* canvas = board ? board->GetComponentInParent<engine::Canvas>() : nullptr;
  engine::Affine2 toScreen, inverse;
  if (!rt || !canvas || !canvas->RootCanvas()->WorldToScreen(toScreen)) return false;
  engine::Affine2 full = toScreen * engine::Affine2::FromMat4(board->GetTransform().LocalToWorld());
  return full.Inverse(inverse) && rt->Rect().Contains(inverse.Apply(screen));
}
}  // namespace

void HoldFreeDrag::OnFrame() {
  engine::Runtime* rt = GetRuntime();
  RoundPicker* picker = RoundPicker::Of(rt);
  if (!rt || !picker || !picker->Picked() || !AccessSettings::HoldFreeDragging()) {
    tracking_ = false;
    return;
  }
  const engine::PointerState& p = rt->Pointer();
  auto* es = engine::EventSystem::Of(rt);
  // A press on a piece is the piece's: it picks that one instead (a click
  // pressed and let go within one frame has picked it already). One flying
  // home from a wrong drop is passing by: the tap is for what lies under it.
  if (p.pressedThisFrame) {
    engine::HitArea* held = es ? es->HeldHitArea() : nullptr;
    auto* passing = held ? held->Owner().GetComponent<PecaControll>() : nullptr;
    tracking_ = !picker->PickedThisFrame() && (!held || (passing && passing->PassingBy()));
    pressAt_ = p.position;
  }
  if (!p.releasedThisFrame || !tracking_) return;
  tracking_ = false;
  glm::vec2 screen(rt->ScreenSize());
  if (glm::distance(p.position, pressAt_) >= PecaControll::kTapSlop * std::min(screen.x, screen.y))
    return;
  ComparePosition* place = nullptr;
  if (es)
    for (const engine::RaycastResult& hit : es->RaycastAll(p.position))
      if (auto* c = hit.object->GetComponent<ComparePosition>()) {
        place = c;
        break;
      }
  if (place || OnBoard(board.Get(), p.position))
    picker->DropAt(place, p.position);
  else
    picker->PutBack();
}

}  // namespace dino
