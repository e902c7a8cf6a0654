/*
 * Turns navigation keys into focus moves, picks, drops and clicks. OnFrame sends at most one key
 * action a frame to Activate or Advance; both first ask the round's picker whether a piece is
 * picked, and if so act on that piece, otherwise on the list that Targets builds afresh. The focus
 * is kept as an object and not as an index, so it holds when that list grows or shrinks.
 */
#include "game/KeyboardPlay.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"
#include "game/AccessSettings.h"
#include "game/FocusRing.h"
#include "game/MainController.h"
#include "game/OverlayNoneState.h"
#include "game/PecaControll.h"
#include "game/RoundPicker.h"
#include "ui/FloatingMenuController.h"

namespace dino {

namespace {
// The centre is the midpoint of two opposite corners, 0 and 2, mapped to the screen through the
// root canvas. On false, `out` is left untouched.
bool ScreenCentre(const engine::SceneObject& o, glm::vec2& out) {
  auto* rt = o.GetComponent<engine::RectTransform>();
  engine::Canvas* canvas = o.GetComponentInParent<engine::Canvas>();
  engine::Affine2 toScreen;
  if (!rt || !canvas || !canvas->RootCanvas()->WorldToScreen(toScreen)) return false;
  auto c = rt->WorldCorners();
  out = toScreen.Apply((glm::vec2(c[0]) + glm::vec2(c[2])) / 2.f);
  return true;
}

// Open means that the overlay machine has a current state other than OverlayNoneState; no
// controller, no machine or no state yet counts as closed.
bool OverlayOpen() {
  MainController* main = MainController::Instance();
  StateMachine* overlay = main ? main->overlayStates.Get() : nullptr;
  return overlay && overlay->CurrentState() &&
         !dynamic_cast<OverlayNoneState*>(overlay->CurrentState());
}
}  // namespace

KeyboardPlay* KeyboardPlay::Of(engine::Runtime* runtime) {
  return runtime ? runtime->FindFirst<KeyboardPlay>() : nullptr;
}

std::vector<engine::SceneObject*> KeyboardPlay::Targets() const {
  std::vector<engine::SceneObject*> out;
  engine::Runtime* rt = GetRuntime();
  if (!rt) return out;
  // With an overlay open the pieces behind it are left out here; covered buttons are sorted out by
  // the raycast below.
  if (RoundPicker* picker = RoundPicker::Of(rt); picker && !OverlayOpen())
    for (PecaControll* p : picker->LoosePieces()) out.push_back(&p->Owner());

  // Buttons a finger could press: what a tap at the centre would hit.
  struct Found {
    engine::SceneObject* object;
    glm::vec2 at;
  };
  std::vector<Found> buttons;
  auto* es = engine::EventSystem::Of(rt);
  glm::vec2 screen(rt->ScreenSize());
  // A menu shrinking shut still shows its buttons for a moment: not to be pressed.
  MainController* main = MainController::Instance();
  FloatingMenuController* menu = main ? main->floatingMenu.Get() : nullptr;
  engine::SceneObject* shutting =
      menu && !menu->Open() && menu->rectTransform ? &menu->rectTransform->Owner() : nullptr;
  for (engine::Button* b : rt->FindAll<engine::Button>()) {
    glm::vec2 at;
    if (!b->IsInteractable() || !ScreenCentre(b->Owner(), at)) continue;
    if (shutting && b->Owner().IsDescendantOf(shutting)) continue;
    if (at.x < 0 || at.y < 0 || at.x > screen.x || at.y > screen.y) continue;
    engine::SceneObject* hit = es ? es->Raycast(at) : nullptr;
    // The hit may be a label or picture inside the button, so a descendant counts as well.
    // Anything else hit means the button is covered, and without an event system no button is
    // listed.
    if (hit && (hit == &b->Owner() || hit->IsDescendantOf(&b->Owner())))
      buttons.push_back({&b->Owner(), at});
  }
  // Rows from the top, left to right; a row is a tenth of the screen tall.
  const float row = screen.y / 10.f;
  std::stable_sort(buttons.begin(), buttons.end(), [row](const Found& a, const Found& b) {
    if (std::abs(a.at.y - b.at.y) > row) return a.at.y > b.at.y;
    return a.at.x < b.at.x;
  });
  for (const Found& f : buttons) out.push_back(f.object);
  return out;
}

void KeyboardPlay::Focus(engine::SceneObject* target) {
  focused_ = target;
  if (FocusRing* ring = FocusRing::Of(GetRuntime())) ring->Show(target);
}

void KeyboardPlay::Advance(int direction) {
  engine::Runtime* rt = GetRuntime();
  RoundPicker* picker = RoundPicker::Of(rt);
  if (picker && picker->Picked()) {
    picker->Step(direction, AccessSettings::SwitchAccess());
    return;
  }
  auto targets = Targets();
  if (targets.empty()) {
    Focus(nullptr);
    return;
  }
  const int n = static_cast<int>(targets.size());
  auto it = std::find(targets.begin(), targets.end(), focused_.Get());
  // A focus that has left the list starts again at the first target going forward, or at the last
  // going back. Otherwise the step wraps: with four targets, back from the first is (0 - 1 + 4) %
  // 4 = 3, the last. Adding n keeps the remainder from going negative.
  int next;
  if (it == targets.end())
    next = direction > 0 ? 0 : n - 1;
  else
    next = (static_cast<int>(it - targets.begin()) + direction + n) % n;
  Focus(targets[static_cast<size_t>(next)]);
}

void KeyboardPlay::Activate() {
  engine::Runtime* rt = GetRuntime();
  RoundPicker* picker = RoundPicker::Of(rt);
  if (picker && picker->Picked()) {
    // Noted before Drop, since the pick is over afterwards and the focus below still needs the
    // piece.
    engine::SceneObject* piece = &picker->Picked()->Owner();
    picker->Drop();
    // The focus stays where the child was: on the piece if it flies home.
    focused_ = piece;
    return;
  }
  auto targets = Targets();
  engine::SceneObject* target = focused_.Get();
  // A focus that is unset, or that a finger could no longer reach, is not acted on: this press
  // only moves the focus to a target, and the next one uses it.
  if (!target || std::find(targets.begin(), targets.end(), target) == targets.end()) {
    Advance(+1);
    return;
  }
  if (auto* peca = target->GetComponent<PecaControll>()) {
    if (picker) picker->Pick(*peca, true);
    return;
  }
  // A click as a finger's would be, at the button's centre.
  engine::PointerEventData e;
  // The result needs no check: Targets has just listed this button, which it does only when
  // ScreenCentre succeeds.
  ScreenCentre(*target, e.position);
  e.pressPosition = e.position;
  e.button = engine::PointerButton::Primary;
  e.pointerPress = target;
  e.rawPointerPress = target;
  e.eligibleForClick = true;
  engine::ExecuteEvents::ExecuteHierarchy<engine::IPointerClickHandler>(
      target, "OnPointerClick", [&](engine::IPointerClickHandler& h) { h.OnPointerClick(e); });
}

void KeyboardPlay::OnFrame() {
  engine::Runtime* rt = GetRuntime();
  if (!rt) return;
  const engine::KeyState& keys = rt->Keys();
  RoundPicker* picker = RoundPicker::Of(rt);
  // A finger at work needs no ring, unless it is showing a piece picked by a tap.
  if (rt->Pointer().pressedThisFrame && !(picker && picker->Picked()) && focused_) Focus(nullptr);
  // Stands after the finger check, so a press clears the focus whatever this flag says.
  if (!keys.navigation) return;
  using engine::NavKey;
  // One action a frame: Activate wins over a move pressed in the same frame, and forward wins over
  // back.
  if (keys.Pressed(NavKey::Activate)) {
    Activate();
    return;
  }
  if (keys.Pressed(NavKey::Next) || keys.Pressed(NavKey::Right) || keys.Pressed(NavKey::Down))
    Advance(+1);
  else if (keys.Pressed(NavKey::Previous) || keys.Pressed(NavKey::Left) || keys.Pressed(NavKey::Up))
    Advance(-1);
}

}  // namespace dino
