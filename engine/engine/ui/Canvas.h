#pragma once
// The root of drawn UI. A root canvas in a screen-space mode takes the size of
// the screen (divided by its scale factor) and is placed by the host: at the
// screen in pixels (overlay), or in front of its camera at the plane distance
// (camera), so world positions under it agree with that camera.
#include "engine/core/Object.h"
#include "engine/core/PointerSet.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class TypeRegistry;
template <class T>
class TypeBuilder;

class Camera;

class Canvas : public UIBehaviour, public PointerSetEntry {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode GetRenderMode() const { return mode_; }
  void SetRenderMode(RenderMode m);
  // Higher is drawn later, above lower ones; ties go by tree order.
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);
  // The camera of camera and world modes; the main camera when unset.
  Camera* WorldCamera() const { return camera_.Get(); }
  void SetWorldCamera(Camera* camera);
  float PlaneDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d);

  // From an enabled scaler on the same object, else 1.
  float ScaleFactor() const;
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // The camera actually used; null for overlays (and camera mode without one).
  Camera* EffectiveCamera() const;
  // World xy to screen pixels for everything under this canvas; false when it
  // cannot be shown (world space without a camera).
  bool WorldToScreen(Affine2& out) const;

  // Follows the screen; the host calls it each frame, changes call it at once.
  void UpdateRootRect();
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Scene files set the camera (see EngineTypes.cpp).
  friend class TypeRegistry;
  static void Reflect(TypeBuilder<Canvas>& type);
  RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Ref<Camera> camera_;
  float planeDistance_ = 100.f;
};

}  // namespace engine
