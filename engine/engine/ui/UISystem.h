#pragma once
// Per-runtime state of the UI: the live canvases, graphics and cameras, the
// layout rebuild queue, and the draw list shared by drawing and hit tests.
// Made on first use with runtime.Service<UISystem>(); it plugs the layout and
// render stages into the frame.
#include <vector>

#include "engine/core/Object.h"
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
  Canvas* canvas = nullptr;  // the root canvas it is drawn with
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
  const std::vector<Canvas*>& Canvases() const { return canvases_; }
  const std::vector<Graphic*>& Graphics() const { return graphics_; }
  Camera* MainCamera() const;

  // Root canvases, back to front.
  std::vector<Canvas*> SortedRootCanvases() const;
  // Every visible graphic, back to front.
  void BuildDrawList(std::vector<UIDrawItem>& out) const;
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
  void Collect(SceneObject& object, const Affine2& parentWorld, const Affine2& toScreen,
               Canvas* canvas, float alpha, bool blocks, bool isRoot,
               std::vector<UIDrawItem>& out) const;

  Runtime& runtime_;
  std::vector<Canvas*> canvases_;
  std::vector<Graphic*> graphics_;
  std::vector<Camera*> cameras_;
  std::vector<Ref<Graphic>> fading_;
  std::vector<Ref<RectTransform>> layoutQueue_;
  std::vector<RectTransform*> rebuiltThisPass_;
  bool rebuilding_ = false;
  int layoutRebuilds_ = 0;
  glm::ivec2 lastScreen_{0, 0};
  mutable std::vector<UIDrawItem> drawList_;
};

}  // namespace engine
