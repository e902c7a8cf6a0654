/*
 * Runs the UI's share of a frame: cross-fades step in the Tweens stage, queued layout roots are
 * rebuilt in Layout, and Render draws. Active root canvases are sorted and their object trees
 * flattened into one back-to-front draw list, with a screen box per item for quick hit tests.
 * Drawing and hit testing both get the list through CurrentDrawList, which builds it again only
 * when the runtime's count of redraw requests has moved. Whatever changes the placement or look of
 * an item must therefore request a redraw, or both will use the old list.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/Backend.h"
#include "engine/platform/Renderer.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
template <class T>
void Remove(std::vector<T*>& v, T* p) {
  auto it = std::find(v.begin(), v.end(), p);
  if (it != v.end()) v.erase(it);
}
template <class T>
void AddUnique(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
}  // namespace

UISystem::UISystem(Runtime& runtime) : runtime_(runtime) {
  runtime_.Service<EventSystem>();
  runtime_.AddStage(FrameStage::Tweens, [this] {
    // The list is moved out before it is walked, so a fade started during a step goes into the
    // fresh fading_ and cannot disturb the loop. A graphic that is gone, or whose step returns
    // false, is not carried over.
    auto fading = std::move(fading_);
    fading_.clear();
    for (auto& g : fading)
      if (Graphic* p = g.Get(); p && p->StepCrossFade(runtime_.DeltaTime())) fading_.push_back(g);
  });
  runtime_.AddStage(FrameStage::Layout, [this] { RunLayout(); });
  runtime_.AddStage(FrameStage::Render, [this] { Render(); });
}

void UISystem::Register(Canvas* c) { canvases_.Add(c); }
void UISystem::Unregister(Canvas* c) { canvases_.Remove(c); }
void UISystem::Register(Graphic* g) { graphics_.Add(g); }
void UISystem::Unregister(Graphic* g) { graphics_.Remove(g); }
void UISystem::Register(Camera* c) { AddUnique(cameras_, c); }
void UISystem::Unregister(Camera* c) { Remove(cameras_, c); }

// With several main cameras active, the one registered first wins.
Camera* UISystem::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->IsMain() && c->IsActiveAndEnabled()) return c;
  return nullptr;
}

// Orders objects as a walk of the trees meets them, parents before descendants and siblings by
// index. Each object's chain of ancestors is written from the root down, and the first place where
// the chains differ decides. For root/A/X and root/B the chains part at index 1, so A and B are
// compared and the depth of X plays no part.
bool UISystem::TreeOrderLess(const SceneObject* a, const SceneObject* b) {
  if (a == b) return false;
  auto chain = [](const SceneObject* o) {
    std::vector<const SceneObject*> c;
    for (; o; o = o->Parent()) c.push_back(o);
    std::reverse(c.begin(), c.end());
    return c;
  };
  auto ca = chain(a), cb = chain(b);
  if (ca.front() != cb.front()) {
    const Scene* sa = ca.front()->GetScene();
    const Scene* sb = cb.front()->GetScene();
    if (sa != sb) {
      auto loaded = ca.front()->GetRuntime().Scenes().Loaded();
      // A scene that is not in the loaded list gets the end index and so sorts after the loaded
      // ones.
      auto ia = std::find(loaded.begin(), loaded.end(), sa) - loaded.begin();
      auto ib = std::find(loaded.begin(), loaded.end(), sb) - loaded.begin();
      return ia < ib;
    }
    return ca.front()->SiblingIndex() < cb.front()->SiblingIndex();
  }
  // The roots are known to be equal here, so the search starts one below them.
  size_t i = 1;
  while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
  if (i == ca.size()) return true;   // a is an ancestor of b
  if (i == cb.size()) return false;  // b is an ancestor of a
  return ca[i]->SiblingIndex() < cb[i]->SiblingIndex();
}

std::vector<Canvas*> UISystem::SortedRootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : canvases_.Items())
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) roots.push_back(c);
  // Overlays come after everything a camera shows.
  auto layer = [](const Canvas* c) { return c->EffectiveCamera() ? 0 : 1; };
  // The layer outranks the sorting order: an overlay with order -5 still comes after a camera
  // canvas with order 10. Tree order settles only what is equal in both.
  std::stable_sort(roots.begin(), roots.end(), [&](const Canvas* x, const Canvas* y) {
    int lx = layer(x), ly = layer(y);
    if (lx != ly) return lx < ly;
    if (x->SortingOrder() != y->SortingOrder()) return x->SortingOrder() < y->SortingOrder();
    return TreeOrderLess(x->OwnerPtr(), y->OwnerPtr());
  });
  return roots;
}

UISystem::ScreenBox UISystem::BoxOf(const UIDrawItem& item) {
  constexpr float kAll = std::numeric_limits<float>::infinity();
  // Without a rectangle there is nothing to bound, so the infinite box leaves the decision to the
  // exact test; a corner that is not finite gets the same treatment below.
  if (!item.rect) return {-kAll, -kAll, kAll, kAll};
  const Rect r = item.rect->Rect();
  const glm::vec2 corners[4] = {item.localToScreen.Apply({r.x, r.y}),
                                item.localToScreen.Apply({r.x + r.width, r.y}),
                                item.localToScreen.Apply({r.x, r.y + r.height}),
                                item.localToScreen.Apply({r.x + r.width, r.y + r.height})};
  // Starts inside out so that the first corner sets all four sides. All corners are needed, since
  // under rotation any of them can be the outermost.
  ScreenBox b{kAll, kAll, -kAll, -kAll};
  for (const glm::vec2& c : corners) {
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return {-kAll, -kAll, kAll, kAll};
    b.minX = std::min(b.minX, c.x);
    b.minY = std::min(b.minY, c.y);
    b.maxX = std::max(b.maxX, c.x);
    b.maxY = std::max(b.maxY, c.y);
  }
  // A pixel of slack: the exact test, in the item's own space, decides at the edges.
  return {b.minX - 1.f, b.minY - 1.f, b.maxX + 1.f, b.maxY + 1.f};
}

// Works out one object's values for Collect; false skips the object with its whole subtree. alpha
// and blocks come in holding the parent's values and leave holding this object's, while the other
// references are only written.
bool UISystem::Enter(const SceneObject& object, const Affine2& parentWorld, bool isRoot,
                     Affine2& world, float& alpha, bool& blocks, Graphic*& graphic,
                     const RectTransform*& rect) {
  if (!object.ActiveInHierarchy() || object.IsDestroying()) return false;
  const Transform& t = object.GetTransform();
  // For the root, parentWorld is already the canvas object's own world transform, so applying its
  // local transform again would place it twice.
  world = isRoot ? parentWorld
                 : parentWorld * Affine2::TRS(glm::vec2(t.LocalPosition()), t.LocalEulerAngles().z,
                                              glm::vec2(t.LocalScale()));
  graphic = nullptr;
  rect = nullptr;
  if (const RectTransform* rt = t.AsRect()) {
    if (CanvasGroup* g = rt->group_) {
      // Under a parent alpha of 0.5, a group with alpha 0.5 yields 0.25, or 0.5 if it ignores its
      // parents. In the same way, ignoring parents lets a group block raycasts under one that does
      // not.
      if (g->IgnoreParentGroups()) {
        alpha = g->Alpha();
        blocks = g->BlocksRaycasts();
      } else {
        alpha *= g->Alpha();
        blocks = blocks && g->BlocksRaycasts();
      }
    }
    graphic = rt->graphic_;
    rect = rt;
  }
  return true;
}

// Adds the object before its children, so children draw over their parent and later siblings over
// earlier ones. alpha and blocks are passed by value, which keeps a group's effect inside its own
// subtree.
void UISystem::Collect(SceneObject& object, const Affine2& parentWorld, const Affine2& toScreen,
                       Canvas* canvas, float alpha, bool blocks, bool isRoot,
                       std::vector<UIDrawItem>& out) const {
  Affine2 world;
  Graphic* gr;
  const RectTransform* rt;
  if (!Enter(object, parentWorld, isRoot, world, alpha, blocks, gr, rt)) return;
  if (gr) out.push_back({gr, rt, canvas, toScreen * world, alpha, blocks});
  for (size_t i = 0; i < object.ChildCount(); ++i)
    Collect(*object.Child(i), world, toScreen, canvas, alpha, blocks, false, out);
}

void UISystem::BuildDrawList(std::vector<UIDrawItem>& out) const {
  out.clear();
  for (Canvas* c : SortedRootCanvases()) {
    Affine2 toScreen;
    // A canvas that has no mapping to the screen adds no items.
    if (!c->WorldToScreen(toScreen)) continue;
    Affine2 rootWorld = Affine2::FromMat4(c->GetTransform().LocalToWorld());
    Collect(c->Owner(), rootWorld, toScreen, c, 1.f, true, true, out);
  }
}

// Walks the draw list from the last item drawn to the first until visit returns true. The visitor
// must not cause the list to be rebuilt, since the iterators point into it.
void UISystem::VisitFrontToBack(const DrawItemVisitor& visit) const {
  // The list the last frame drew, while nothing has changed since: placing
  // every graphic again for each pointer event is what made a hit test cost
  // more than a scan of the rectangles.
  CurrentDrawList();
  for (auto it = drawList_.rbegin(); it != drawList_.rend(); ++it)
    if (visit(*it)) return;
}

namespace {
// The compiler's own vectors: SSE on the desktop, plain code where there is none.
using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int __attribute__((vector_size(16)));

// Copying the bytes asks for no 16-byte alignment of the source array.
Floats4 Load(const float (&v)[4]) {
  Floats4 out;
  std::memcpy(&out, v, sizeof out);
  return out;
}

// A vector comparison sets a lane to all ones or all zeros, so OR-ing the two halves tells whether
// any lane passed.
bool AnySet(Ints4 v) {
  uint64_t half[2];
  std::memcpy(half, &v, sizeof half);
  return (half[0] | half[1]) != 0;
}
}  // namespace

// Returns the index plus one of the frontmost candidate below `end`, or 0 when there is none;
// passing the result back as `end` continues the search behind it. With end = 6 the search starts
// in block (6 + 3) / 4 - 1 = 1, skips lanes 3 and 2 (items 7 and 6), and a hit in lane 1 is item
// 5, returned as 6. It reads drawBounds_ as it stands, so the draw list must be current.
size_t UISystem::CandidateBefore(glm::vec2 screen, size_t end) const {
  // Only an item whose box holds the point is asked, in the same
  // front-to-back order. The test is "not outside": a point of NaN is left
  // to each item's exact test.
  const Floats4 x = {screen.x, screen.x, screen.x, screen.x};
  const Floats4 y = {screen.y, screen.y, screen.y, screen.y};
  const BoxBlock* blocks = drawBounds_.data();
  for (size_t b = (end + 3) / 4; b-- > 0;) {
    const BoxBlock& k = blocks[b];
    const Ints4 in =
        ~((x < Load(k.minX)) | (x > Load(k.maxX)) | (y < Load(k.minY)) | (y > Load(k.maxY)));
    if (!AnySet(in)) continue;
    // The lanes past `end` are visited already, or pad the last block.
    for (size_t lane = 4; lane-- > 0;)
      if (in[lane] && b * 4 + lane < end) return b * 4 + lane + 1;
  }
  return 0;
}

const std::vector<UIDrawItem>& UISystem::CurrentDrawList() const {
  const uint64_t now = runtime_.RedrawRequests();
  if (!drawListCurrent_ || drawListStamp_ != now) {
    BuildDrawList(drawList_);
    // Padding holds no point.
    constexpr float kAll = std::numeric_limits<float>::infinity();
    BoxBlock empty;
    std::fill(std::begin(empty.minX), std::end(empty.minX), kAll);
    std::fill(std::begin(empty.minY), std::end(empty.minY), kAll);
    std::fill(std::begin(empty.maxX), std::end(empty.maxX), -kAll);
    std::fill(std::begin(empty.maxY), std::end(empty.maxY), -kAll);
    // Rounded up to whole blocks: 5 items take 2 blocks, the fifth sits in block 1, lane 0, and
    // the other three lanes stay padding.
    drawBounds_.assign((drawList_.size() + 3) / 4, empty);
    for (size_t i = 0; i < drawList_.size(); ++i) {
      const ScreenBox box = BoxOf(drawList_[i]);
      BoxBlock& k = drawBounds_[i / 4];
      k.minX[i % 4] = box.minX;
      k.minY[i % 4] = box.minY;
      k.maxX[i % 4] = box.maxX;
      k.maxY[i % 4] = box.maxY;
    }
    // Taken after building: a request made while building (a graphic that
    // changes itself when placed) makes the next call build again.
    drawListStamp_ = runtime_.RedrawRequests();
    drawListCurrent_ = drawListStamp_ == now;
  }
  return drawList_;
}

void UISystem::UpdateRootCanvases() {
  glm::ivec2 screen = runtime_.ScreenSize();
  // A new screen size moves the canvases, so the request also makes the draw list stale.
  if (screen != lastScreen_) {
    lastScreen_ = screen;
    runtime_.RequestRedraw();
  }
  auto canvases = canvases_.Items();  // placing a canvas may enable or disable others
  // The loop runs over a copy, so a canvas unregistered by an earlier placement must be skipped.
  for (Canvas* c : canvases)
    if (canvases_.Contains(c)) c->UpdateRootRect();
}

void UISystem::QueueLayoutRoot(RectTransform& root) {
  // A rebuild that changes sizes under its own root must not queue itself again.
  if (rebuilding_ &&
      std::find(rebuiltThisPass_.begin(), rebuiltThisPass_.end(), &root) != rebuiltThisPass_.end())
    return;
  // One entry per root is enough, however many changes asked for it.
  for (auto& r : layoutQueue_)
    if (r.Get() == &root) return;
  layoutQueue_.emplace_back(&root);
}

// Places the root canvases first, because layouts depend on their rectangles, then empties the
// queue in rounds. A rebuild may queue further roots, which wait for the next round; after 8
// rounds the rest stays queued for the next frame, so layouts that keep triggering each other
// cannot hang this one.
void UISystem::RunLayout() {
  UpdateRootCanvases();
  rebuilding_ = true;
  for (int round = 0; round < 8 && !layoutQueue_.empty(); ++round) {
    auto queue = std::move(layoutQueue_);
    layoutQueue_.clear();
    auto depth = [](RectTransform* r) {
      int d = 0;
      for (SceneObject* o = r->OwnerPtr(); o; o = o->Parent()) ++d;
      return d;
    };
    std::vector<RectTransform*> roots;
    for (auto& r : queue)
      if (RectTransform* p = r.Get(); p && p->OwnerPtr() && p->Owner().ActiveInHierarchy())
        roots.push_back(p);
    // Outer roots go first, since their rebuild may resize the inner ones; an object without a
    // parent has depth 1, its child 2.
    std::stable_sort(roots.begin(), roots.end(),
                     [&](RectTransform* a, RectTransform* b) { return depth(a) < depth(b); });
    for (RectTransform* r : roots) {
      // Entered before the rebuild, so that QueueLayoutRoot already refuses this root while it
      // runs.
      rebuiltThisPass_.push_back(r);
      ++layoutRebuilds_;
      try {
        LayoutRebuilder::Rebuild(*r);
      } catch (const std::exception& e) {
        Log::Error(std::string("Layout rebuild of '") + r->Owner().Path() +
                   "' failed: " + e.what());
      }
    }
  }
  // Forgotten at the end of the pass, so the same roots can be rebuilt next frame.
  rebuiltThisPass_.clear();
  rebuilding_ = false;
}

void UISystem::StartCrossFade(Graphic* g) {
  // A graphic listed twice would have its fade stepped twice per frame.
  for (auto& r : fading_)
    if (r.Get() == g) return;
  fading_.emplace_back(g);
}

void UISystem::Render() {
  if (!runtime_.RedrawRequested()) return;
  Backend* backend = runtime_.GetBackend();
  Renderer* renderer = backend ? backend->GetRenderer() : nullptr;
  if (!renderer) {
    // With nothing to draw on, the request is dropped rather than left pending.
    runtime_.ClearRedraw();
    return;
  }
  CurrentDrawList();
  Camera* main = MainCamera();
  renderer->Begin(main ? main->BackgroundColor() : Color::Black());
  for (const UIDrawItem& item : drawList_) {
    // Caught per item, so one failing graphic neither stops those after it nor keeps End from
    // being reached.
    try {
      item.graphic->Draw(*renderer, {item.localToScreen, item.alpha});
    } catch (const std::exception& e) {
      Runtime::ReportException(item.graphic, "Draw", &e);
    }
  }
  renderer->End();
  runtime_.ClearRedraw();
}

}  // namespace engine
