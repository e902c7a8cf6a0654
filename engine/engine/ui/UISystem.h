#pragma once
// Per-runtime state of the UI: the live canvases, graphics and cameras, the
// layout rebuild queue, and the draw list shared by drawing and hit tests.
// Made on first use with runtime.Service<UISystem>(); it plugs the layout and
// render stages into the frame.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PointerSet.h"
#include "engine/ui/Affine2.h"

namespace engine {

class Runtime;
class Canvas;
class Graphic;
class Camera;
class RectTransform;
class SceneObject;

// One drawn graphic in draw order (back to front).
struct UIDrawItem {
  Graphic* graphic = nullptr;
  const RectTransform* rect = nullptr;  // the graphic's own
  Canvas* canvas = nullptr;             // the root canvas it is drawn with
  Affine2 localToScreen;
  float alpha = 1.f;
  bool blocksRaycasts = true;  // false under a group that lets hits through
};

class UISystem {
 public:
  explicit UISystem(Runtime& runtime);
  UISystem(const UISystem&) = delete;
  UISystem& operator=(const UISystem&) = delete;

  void Register(Canvas* c);
  void Unregister(Canvas* c);
  void Register(Graphic* g);
  void Unregister(Graphic* g);
  void Register(Camera* c);
  void Unregister(Camera* c);
  // In no particular order.
  const std::vector<Canvas*>& Canvases() const { return canvases_.Items(); }
  const std::vector<Graphic*>& Graphics() const { return graphics_.Items(); }
  Camera* MainCamera() const;

  // Root canvases, back to front.
  std::vector<Canvas*> SortedRootCanvases() const;
  // Every visible graphic, back to front.
  void BuildDrawList(std::vector<UIDrawItem>& out) const;
  // The same items front to back, until `visit` returns true. A visitor
  // must not change the scene: the list is kept between calls.
  using DrawItemVisitor = std::function<bool(const UIDrawItem&)>;
  void VisitFrontToBack(const DrawItemVisitor& visit) const;
  // The same, but only items whose rectangle on the screen may hold `screen`.
  // A template: a pointer event runs it, and a call through std::function
  // per item cost more than the scan.
  template <class Visit>
  void VisitFrontToBackAt(glm::vec2 screen, Visit&& visit) const {
    const std::vector<UIDrawItem>& list = CurrentDrawList();
    for (size_t i = list.size(); (i = CandidateBefore(screen, i)) > 0; --i)
      if (visit(list[i - 1])) return;
  }
  // Keeps root canvases on the screen; run before hit tests and layout.
  void UpdateRootCanvases();

  // Layout rebuild queue (LayoutRebuilder is the public face).
  void QueueLayoutRoot(RectTransform& root);
  void RunLayout();
  bool IsRebuildingLayout() const { return rebuilding_; }
  int LayoutRebuildsRun() const { return layoutRebuilds_; }

  // Selectable tints fade on the tween stage.
  void StartCrossFade(Graphic* g);

  // Draws when a redraw was requested; the render stage.
  void Render();

  // Tree order of two objects in the loaded scenes: true when a comes first.
  static bool TreeOrderLess(const SceneObject* a, const SceneObject* b);

 private:
  struct ScreenBox {
    float minX, minY, maxX, maxY;
  };
  // Four items' boxes side by side, so one compare tests four.
  struct alignas(16) BoxBlock {
    float minX[4], minY[4], maxX[4], maxY[4];
  };
  // Bounds of the item's rectangle on the screen, everything when it has none.
  static ScreenBox BoxOf(const UIDrawItem& item);
  // Places `object` under its parent and folds in its canvas group; false
  // when it is not drawn at all.
  static bool Enter(const SceneObject& object, const Affine2& parentWorld, bool isRoot,
                    Affine2& world, float& alpha, bool& blocks, Graphic*& graphic,
                    const RectTransform*& rect);
  void Collect(SceneObject& object, const Affine2& parentWorld, const Affine2& toScreen,
               Canvas* canvas, float alpha, bool blocks, bool isRoot,
               std::vector<UIDrawItem>& out) const;

  Runtime& runtime_;
  PointerSet<Canvas> canvases_;
  PointerSet<Graphic> graphics_;
  std::vector<Camera*> cameras_;  // in order of registration: the first main camera wins
  std::vector<Ref<Graphic>> fading_;
  std::vector<Ref<RectTransform>> layoutQueue_;
  std::vector<RectTransform*> rebuiltThisPass_;
  bool rebuilding_ = false;
  int layoutRebuilds_ = 0;
  glm::ivec2 lastScreen_{0, 0};
  // Built again once a redraw request came after it was built.
  const std::vector<UIDrawItem>& CurrentDrawList() const;
  // One past the nearest item before `end` whose screen box holds `screen`; 0 for none.
  size_t CandidateBefore(glm::vec2 screen, size_t end) const;
  mutable std::vector<UIDrawItem> drawList_;
  mutable std::vector<BoxBlock> drawBounds_;  // item i in block i / 4, lane i % 4
  mutable uint64_t drawListStamp_ = 0;
  mutable bool drawListCurrent_ = false;
};

}  // namespace engine
