/*
 * Turns the runtime's pointer state into handler calls on the PointerDispatch stage. Process
 * raycasts at the primary pointer, updates hover, then handles press, release and last the hit
 * areas; extra pointers follow, each with its own data, hover chain and held area. The raycast
 * skips what lies under a held hit area, so hover finds what is beneath a dragged piece. Handlers
 * can change the scene while they run, so results are held in Refs and read again between calls.
 * ProcessHitAreas serves both kinds of pointer through the data and holder passed in.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace engine {

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
  // Must not make the UISystem here: the UISystem makes us.
  runtime_.AddStage(FrameStage::PointerDispatch, [this] { Process(); });
}

EventSystem* EventSystem::Current() { return Of(Runtime::Current()); }

EventSystem* EventSystem::Of(Runtime* rt) { return rt ? &rt->Service<EventSystem>() : nullptr; }

bool EventSystem::Ignored(const SceneObject* o) const {
  auto under = [o](const HitArea* h) {
    const SceneObject* owner = h ? h->OwnerPtr() : nullptr;
    return owner && (o == owner || o->IsDescendantOf(owner));
  };
  // Areas held by every pointer count, so one finger's raycast also passes through a piece that
  // another finger drags.
  if (under(held_.Get())) return true;
  for (const Extra& x : extras_)
    if (under(x.held.Get())) return true;
  return false;
}

bool EventSystem::IsHeldByAny(const HitArea* h) const {
  if (!h) return false;
  if (held_.Get() == h) return true;
  for (const Extra& x : extras_)
    if (x.held.Get() == h) return true;
  return false;
}

UISystem& EventSystem::UI() const {
  // Looked up on first use rather than in the constructor, which runs while the UISystem is still
  // being made.
  if (!ui_) ui_ = &runtime_.Service<UISystem>();
  return *ui_;
}

template <class Hit>
void EventSystem::VisitHits(glm::vec2 screen, Hit&& hit) const {
  // Only while something is held: the common case tests nothing more.
  bool anyHeld = held_.Get() != nullptr;
  for (const Extra& x : extras_) anyHeld = anyHeld || x.held.Get() != nullptr;
  // Returning false lets the walk go on to the next item behind; only the result of `hit` can end
  // it. The cheap flag tests come before the matrix inverse, and the graphic's own virtual test
  // comes last.
  UI().VisitFrontToBackAt(screen, [&](const UIDrawItem& item) {
    Graphic* g = item.graphic;
    if (!item.blocksRaycasts || !g->RaycastTarget()) return false;
    Affine2 inv;
    // A transform with no inverse, such as one scaled to zero, has no local point to test, so it
    // cannot be hit.
    if (!item.localToScreen.Inverse(inv)) return false;
    const glm::vec2 local = inv.Apply(screen);
    // Outside its rectangle a graphic is never hit; inside, the graphic decides.
    if (item.rect && !item.rect->Rect().Contains(local)) return false;
    SceneObject* o = g->OwnerPtr();
    if (anyHeld && Ignored(o)) return false;
    if (!g->IsRaycastLocationValid(local)) return false;
    return hit(item);
  });
}

std::vector<RaycastResult> EventSystem::RaycastAll(glm::vec2 screen) const {
  std::vector<RaycastResult> out;
  VisitHits(screen, [&](const UIDrawItem& item) {
    out.push_back(
        {item.graphic, item.graphic->OwnerPtr(), item.canvas ? item.canvas->SortingOrder() : 0});
    return false;
  });
  return out;
}

SceneObject* EventSystem::Raycast(glm::vec2 screen) const {
  // No list for the one hit a pointer event needs.
  SceneObject* front = nullptr;
  VisitHits(screen, [&](const UIDrawItem& item) {
    front = item.graphic->OwnerPtr();
    return true;
  });
  return front;
}

void EventSystem::SetSelectedGameObject(SceneObject* object, const PointerEventData* e) {
  // The handlers below may call back in here. While selecting_ is set such a nested call returns
  // at once, so a selection change asked for inside OnSelect or OnDeselect has no effect.
  if (selecting_ || object == selected_.Get()) return;
  selecting_ = true;
  SceneObject* old = selected_.Get();
  // Set before the calls, so CurrentSelected already gives the new object during OnDeselect.
  selected_ = object;
  ExecuteEvents::Execute<IDeselectHandler>(old, "OnDeselect",
                                           [&](IDeselectHandler& h) { h.OnDeselect(e); });
  ExecuteEvents::Execute<ISelectHandler>(object, "OnSelect",
                                         [&](ISelectHandler& h) { h.OnSelect(e); });
  selecting_ = false;
}

void EventSystem::Register(HitArea* h) {
  if (std::find(hitAreas_.begin(), hitAreas_.end(), h) == hitAreas_.end()) hitAreas_.push_back(h);
}

void EventSystem::Unregister(HitArea* h) {
  hitAreas_.erase(std::remove(hitAreas_.begin(), hitAreas_.end(), h), hitAreas_.end());
  // The area is let go without OnHitRelease, for the primary pointer and the extra ones alike.
  if (held_.Get() == h) held_ = nullptr;
  for (Extra& x : extras_)
    if (x.held.Get() == h) x.held = nullptr;
}

void EventSystem::Process() {
  if (!enabled_) return;
  const PointerState& p = runtime_.Pointer();
  // Extras left from the last frame keep the stage running even with no pointer now, so that
  // fingers gone since then get their exit calls.
  if (!p.present && extras_.empty() && runtime_.ExtraPointers().empty()) return;
  UI().UpdateRootCanvases();
  if (p.present) {
    // The first sample has nothing to compare with, so its delta is zero instead of a jump from
    // the origin.
    data_.delta = hasLast_ ? p.position - lastPosition_ : glm::vec2(0.f);
    lastPosition_ = p.position;
    hasLast_ = true;
    data_.position = p.position;
    data_.button = p.button;

    Ref<SceneObject> over(Raycast(p.position));
    HandleEnterExit(over.Get());
    // A press and a release in the same frame are both served, press first, so a quick tap can
    // still click.
    if (p.pressedThisFrame) ProcessPress(over.Get());
    if (p.releasedThisFrame) ProcessRelease(over.Get());
    ProcessHitAreas(p, data_, held_, over.Get());
  }
  ProcessExtraPointers();
}

void EventSystem::ProcessExtraPointers() {
  // Each pointer reported this frame sets its mark again below; entries still unmarked after the
  // loop are fingers that are gone.
  for (Extra& x : extras_) x.seen = false;
  for (const PointerState& p : runtime_.ExtraPointers()) {
    auto it =
        std::find_if(extras_.begin(), extras_.end(), [&](const Extra& x) { return x.id == p.id; });
    if (it == extras_.end()) {
      it = extras_.insert(extras_.end(), Extra{});
      it->id = p.id;
      it->data.pointerId = p.id;
      // Starting from the current position makes the first delta zero.
      it->data.position = p.position;
    }
    Extra& x = *it;
    x.seen = true;
    // Must come before the position is overwritten, as it still reads the previous one.
    x.data.delta = p.position - x.data.position;
    x.data.position = p.position;
    x.data.button = p.button;
    if (p.pressedThisFrame) {
      x.data.pressPosition = p.position;
      x.data.eligibleForClick = false;
    }

    // Hover: the front object's chain, told only to handlers of extra fingers.
    Ref<SceneObject> over(Raycast(p.position));
    std::vector<Ref<SceneObject>> chain;
    // A finger neither held nor just released gets an empty chain, so everything it hovered before
    // receives an exit.
    if (p.held || p.releasedThisFrame)
      for (SceneObject* o = over.Get(); o; o = o->Parent()) chain.emplace_back(o);
    auto in = [](const std::vector<Ref<SceneObject>>& v, SceneObject* o) {
      return std::any_of(v.begin(), v.end(),
                         [o](const Ref<SceneObject>& r) { return r.Get() == o; });
    };
    // The stored chain and pointerEnter are replaced before any handler runs, so handlers see the
    // new state. Exits go out before enters, and objects in both chains hear nothing.
    auto old = std::move(x.hovered);
    x.hovered = chain;
    x.data.pointerEnter = over.Get();
    for (auto& r : old)
      if (r && !in(chain, r.Get()))
        ExecuteEvents::Execute<IExtraPointerHoverHandler>(
            r.Get(), "OnExtraPointerExit",
            [&](IExtraPointerHoverHandler& h) { h.OnExtraPointerExit(x.data); });
    for (auto& r : chain)
      if (r && !in(old, r.Get()))
        ExecuteEvents::Execute<IExtraPointerHoverHandler>(
            r.Get(), "OnExtraPointerEnter",
            [&](IExtraPointerHoverHandler& h) { h.OnExtraPointerEnter(x.data); });
    ProcessHitAreas(p, x.data, x.held, over.Get());
  }
  // A finger gone: it leaves whatever it still hovered.
  for (Extra& x : extras_) {
    if (x.seen) continue;
    for (auto& r : x.hovered)
      ExecuteEvents::Execute<IExtraPointerHoverHandler>(
          r.Get(), "OnExtraPointerExit",
          [&](IExtraPointerHoverHandler& h) { h.OnExtraPointerExit(x.data); });
    x.hovered.clear();
  }
  // Erased only after the exit calls above, which still use the entry's data.
  std::erase_if(extras_, [](const Extra& x) { return !x.seen; });
}

// Moves hover from the old front object to the new one. Ancestors count as hovered too: objects
// left get an exit from the deepest up, objects newly covered get an enter from the front object
// up, and shared ancestors get neither.
void EventSystem::HandleEnterExit(SceneObject* newEnter) {
  SceneObject* current = data_.pointerEnter.Get();
  if (!newEnter || !current) {
    // Leave everything still hovered, deepest first.
    auto hovered = std::move(hovered_);
    hovered_.clear();
    data_.pointerEnter = nullptr;
    auto depth = [](const Ref<SceneObject>& r) {
      int d = 0;
      // Depth counts the object and its ancestors: a root has 1, its child 2. A dead reference has
      // 0 and sorts last.
      for (const SceneObject* o = r.Get(); o; o = o->Parent()) ++d;
      return d;
    };
    std::stable_sort(hovered.begin(), hovered.end(),
                     [&](const auto& a, const auto& b) { return depth(a) > depth(b); });
    for (auto& h : hovered)
      ExecuteEvents::Execute<IPointerExitHandler>(
          h.Get(), "OnPointerExit", [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
    if (!newEnter) return;
  } else if (current == newEnter) {
    return;
  }

  // The deepest ancestor both share keeps its hover.
  SceneObject* common = nullptr;
  // For a hover going from A/B/C to A/D the walk tries D, then A, and stops at A. C and B get an
  // exit, D gets an enter, and A stays hovered.
  if (current)
    for (SceneObject* a = newEnter; a && !common; a = a->Parent())
      if (a == current || current->IsDescendantOf(a)) common = a;

  if (current) {
    for (SceneObject* t = current; t && t != common; t = t->Parent()) {
      // If the exit handler destroys the object, its parent can no longer be read, so the walk
      // stops.
      Ref<SceneObject> ref(t);
      ExecuteEvents::Execute<IPointerExitHandler>(
          t, "OnPointerExit", [&](IPointerExitHandler& x) { x.OnPointerExit(data_); });
      // Also drops entries whose object has died in the meantime.
      hovered_.erase(std::remove_if(hovered_.begin(), hovered_.end(),
                                    [&](const Ref<SceneObject>& r) { return r.Get() == t || !r; }),
                     hovered_.end());
      if (!ref) break;
    }
  }
  // Changed between the two halves: exit handlers above still see the old object in the event
  // data, enter handlers below see the new one.
  data_.pointerEnter = newEnter;
  // The chain is collected before any enter call, so a handler that changes the tree does not
  // alter who is told.
  std::vector<Ref<SceneObject>> chain;
  for (SceneObject* t = newEnter; t && t != common; t = t->Parent()) chain.emplace_back(t);
  for (auto& r : chain) {
    hovered_.push_back(r);
    ExecuteEvents::Execute<IPointerEnterHandler>(
        r.Get(), "OnPointerEnter", [&](IPointerEnterHandler& x) { x.OnPointerEnter(data_); });
  }
}

void EventSystem::ProcessPress(SceneObject* over) {
  data_.eligibleForClick = true;
  data_.pressPosition = data_.position;
  data_.rawPointerPress = over;
  Ref<SceneObject> overRef(over);
  // A press outside the selected object's reach clears the selection, also when nothing there
  // handles selection. Nothing is selected here in its place; that is left to whoever calls
  // SetSelectedGameObject.
  if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != selected_.Get())
    SetSelectedGameObject(nullptr, &data_);
  SceneObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
      overRef.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
  // With no down handler in the chain, the nearest click handler counts as pressed, so an object
  // that only handles clicks can still get one.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());
  data_.pointerPress = pressed;
}

void EventSystem::ProcessRelease(SceneObject* over) {
  Ref<SceneObject> overRef(over);
  SceneObject* pressed = data_.pointerPress.Get();
  ExecuteEvents::Execute<IPointerUpHandler>(pressed, "OnPointerUp",
                                            [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // Read again, because the up handler may have destroyed the pressed object.
  pressed = data_.pointerPress.Get();
  SceneObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(overRef.Get());
  // A click needs the nearest click handler under the release point to be the very object recorded
  // at the press, so releasing over something else gives an up but no click.
  if (pressed && pressed == clickHandler && data_.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(
        pressed, "OnPointerClick", [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  data_.eligibleForClick = false;
  data_.pointerPress = nullptr;
  data_.rawPointerPress = nullptr;
}

namespace {
// Front-to-back key of a hit area: canvases over the world, then by sorting
// order; ties go to the later object in the tree.
struct HitKey {
  // 2 for a root canvas without an effective camera, 1 for one with a camera, 0 for no active
  // canvas above.
  int layer;
  int order;
};
HitKey KeyOf(HitArea* h) {
  for (const SceneObject* o = h->OwnerPtr(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) {
        // The nearest active canvas only leads to its root; the root's camera and sorting order
        // make the key, so a nested canvas's own order does not count.
        Canvas* root = c->RootCanvas();
        return {root->EffectiveCamera() ? 1 : 2, root->SortingOrder()};
      }
  return {0, 0};
}

// A UI graphic drawn over the hit area takes the press: a later root canvas,
// or the same one and later in the tree (not the area's own object or child).
bool DrawnOver(SceneObject* ui, HitArea* h) {
  if (!ui || ui == h->OwnerPtr() || ui->IsDescendantOf(h->OwnerPtr())) return false;
  Canvas* canvas = ui->GetComponentInParent<Canvas>();
  if (!canvas) return false;
  Canvas* root = canvas->RootCanvas();
  HitKey u{root->EffectiveCamera() ? 1 : 2, root->SortingOrder()};
  HitKey k = KeyOf(h);
  // Layer decides before order: UI at {2, 0} is over an area at {1, 50}. Tree order is asked only
  // when both are equal.
  if (u.layer != k.layer) return u.layer > k.layer;
  if (u.order != k.order) return u.order > k.order;
  return UISystem::TreeOrderLess(h->OwnerPtr(), ui);
}
}  // namespace

// Runs one pointer's hold on a hit area. `holder` is the caller's own reference, held_ or an
// extra's, and is changed in place; at most one area is held through it at a time.
void EventSystem::ProcessHitAreas(const PointerState& p, PointerEventData& data,
                                  Ref<HitArea>& holder, SceneObject* overUI) {
  auto send = [&](HitArea* h, const char* what,
                  void (IHitAreaHandler::*fn)(const PointerEventData&)) {
    ui_detail::ForLiveComponents<IHitAreaHandler>(h->Owner(), what,
                                                  [&](IHitAreaHandler& x) { (x.*fn)(data); });
  };
  HitArea* held = holder.Get();
  // An area switched off while held is let go with no release call.
  if (held && !held->IsActiveAndEnabled()) holder = held = nullptr;

  if (p.pressedThisFrame) {
    // A new press while an area is still held ends the old hold first, so presses and releases
    // stay paired.
    if (held) {
      send(held, "OnHitRelease", &IHitAreaHandler::OnHitRelease);
      holder = held = nullptr;
    }
    HitArea* best = nullptr;
    HitKey bestKey{};
    // A copy, so a change to the registered list cannot upset the loop.
    auto areas = hitAreas_;
    for (HitArea* h : areas) {
      if (!h->IsActiveAndEnabled() || !h->Contains(p.position) || DrawnOver(overUI, h)) continue;
      HitKey k = KeyOf(h);
      // Keeps the front-most area so far. With keys {1, 5}, {2, 0} and {2, 3} the last wins: layer
      // 2 beats 1, then order 3 beats 0.
      bool front =
          !best || k.layer > bestKey.layer ||
          (k.layer == bestKey.layer &&
           (k.order > bestKey.order || (k.order == bestKey.order &&
                                        UISystem::TreeOrderLess(best->OwnerPtr(), h->OwnerPtr()))));
      if (front) {
        best = h;
        bestKey = k;
      }
    }
    // A piece another finger holds stays with that finger.
    if (best && !IsHeldByAny(best)) {
      holder = best;
      send(best, "OnHitPress", &IHitAreaHandler::OnHitPress);
    }
  } else if (held && p.held && !p.releasedThisFrame) {
    // Sent on every frame between press and release, even when the pointer has not moved, but not
    // on the press or release frame itself.
    send(held, "OnHitDrag", &IHitAreaHandler::OnHitDrag);
  }

  if (p.releasedThisFrame) {
    // Reads holder and not `held`, so an area taken by a press in this same frame gets its release
    // too.
    if (HitArea* h = holder.Get()) {
      // Cleared before the call, so during OnHitRelease the area no longer counts as held by this
      // pointer.
      holder = nullptr;
      if (h->IsActiveAndEnabled()) send(h, "OnHitRelease", &IHitAreaHandler::OnHitRelease);
    }
  }
}

}  // namespace engine
