/*
 * Fits root canvases to the screen and maps what lies under a canvas to screen pixels. Changing
 * the mode, camera or plane distance, or enabling the canvas, runs UpdateRootRect(), which writes
 * size, rotation, scale and position into the RectTransform. That placement and WorldToScreen()
 * both ask EffectiveCamera(), so they agree on the camera in use. Enabling and disabling also
 * maintain the rect's `canvas_` pointer and the registration with the UI system.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIHooks.h"
#include "engine/ui/UISystem.h"

namespace engine {

void Canvas::SetRenderMode(RenderMode m) {
  if (m == mode_) return;
  mode_ = m;
  UpdateRootRect();
  ui_detail::RequestRedraw(*this);
}

void Canvas::SetSortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  ui_detail::RequestRedraw(*this);
}

void Canvas::SetWorldCamera(Camera* camera) {
  camera_ = camera;
  UpdateRootRect();
  ui_detail::RequestRedraw(*this);
}

void Canvas::SetPlaneDistance(float d) {
  if (d == planeDistance_) return;
  planeDistance_ = d;
  UpdateRootRect();
  ui_detail::RequestRedraw(*this);
}

// The first enabled scaler decides and disabled ones are passed over. Without a runtime the screen
// counts as 1920 by 1080, as in UpdateRootRect().
float Canvas::ScaleFactor() const {
  if (!OwnerPtr()) return 1.f;
  for (CanvasScaler* s : Owner().GetComponents<CanvasScaler>()) {
    if (!s->IsActiveAndEnabled()) continue;
    Runtime* rt = GetRuntime();
    glm::vec2 screen = rt ? glm::vec2(rt->ScreenSize()) : glm::vec2(1920, 1080);
    return s->ComputeScaleFactor(screen);
  }
  return 1.f;
}

bool Canvas::IsRootCanvas() const {
  if (!OwnerPtr()) return true;
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) return false;
  return true;
}

// Climbs to the top and overwrites `root` at each enabled canvas, so the highest one wins; with
// none above, the result is this canvas.
Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (const SceneObject* o = Owner().Parent(); o; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) root = c;
  return root;
}

Camera* Canvas::EffectiveCamera() const {
  if (mode_ == RenderMode::ScreenSpaceOverlay) return nullptr;
  // An assigned camera that is disabled counts as unset: world space then falls back to the main
  // camera, camera mode to none.
  if (Camera* c = camera_.Get(); c && c->IsActiveAndEnabled()) return c;
  if (mode_ == RenderMode::WorldSpace) return Camera::Main(GetRuntime());
  return nullptr;  // camera mode without its camera draws as an overlay
}

bool Canvas::WorldToScreen(Affine2& out) const {
  if (Camera* cam = EffectiveCamera()) {
    out = cam->WorldToScreenAffine();
    return true;
  }
  if (mode_ == RenderMode::WorldSpace) return false;
  out = Affine2::Identity();  // overlay world space is screen pixels
  return true;
}

void Canvas::UpdateRootRect() {
  // World-space and nested canvases keep the rect they were given.
  if (!OwnerPtr() || !IsActiveAndEnabled() || mode_ == RenderMode::WorldSpace || !IsRootCanvas())
    return;
  Runtime* rt = GetRuntime();
  glm::vec2 screen = rt ? glm::vec2(rt->ScreenSize()) : glm::vec2(1920, 1080);
  float sf = ScaleFactor();
  RectTransform& rect = GetRectTransform();
  rect.SetAnchorMin({0.f, 0.f});
  rect.SetAnchorMax({0.f, 0.f});
  rect.SetPivot({0.5f, 0.5f});
  // At 1920 by 1080 with a factor of 2 the rect is 960 by 540 units, and the overlay scale of 2
  // stretches it back over the whole screen.
  rect.SetSizeDelta(screen / sf);

  // Where the canvas must sit in the world, then the local values for that.
  glm::vec3 worldPos{screen * 0.5f, 0.f};
  float worldRot = 0.f;
  float worldScale = sf;
  if (Camera* cam = EffectiveCamera()) {
    const Transform& ct = cam->GetTransform();
    glm::vec3 c = ct.Position();
    worldPos = {c.x, c.y, c.z + planeDistance_};
    worldRot = ct.WorldRotationZ();
    // One canvas unit covers `sf` pixels, each UnitsPerPixel() wide in the world: 2 * 0.01 gives a
    // scale of 0.02.
    worldScale = sf * cam->UnitsPerPixel();
  }
  glm::vec3 parentScale{1.f};
  float parentRot = 0.f;
  // The parent's rotation and scale are taken out of the local values below, so the canvas ends up
  // with the wanted world ones.
  if (Transform* p = rect.Parent()) {
    parentScale = p->LossyScale();
    parentRot = p->WorldRotationZ();
  }
  // A zero parent scale leaves the value undivided, which keeps infinities out of the transform.
  auto div = [](float a, float b) { return b != 0.f ? a / b : a; };
  rect.SetLocalEulerAngles({0.f, 0.f, worldRot - parentRot});
  rect.SetLocalScale(
      {div(worldScale, parentScale.x), div(worldScale, parentScale.y), div(1.f, parentScale.z)});
  // Skipped when already in place, since this runs every frame.
  if (rect.Position() != worldPos) rect.SetPosition(worldPos);
}

void Canvas::OnEnable() {
  RectTransform& rt = GetRectTransform();
  // The first canvas to claim the rect keeps it, and OnDisable() clears the pointer only if it is
  // its own.
  if (!rt.canvas_) rt.canvas_ = this;
  if (Runtime* r = GetRuntime()) r->Service<UISystem>().Register(this);
  UpdateRootRect();
  ui_detail::RequestRedraw(*this);
}

void Canvas::OnDisable() {
  if (auto* rt = Owner().GetTransform().AsRect(); rt && rt->canvas_ == this) rt->canvas_ = nullptr;
  if (Runtime* r = GetRuntime())
    if (auto* ui = r->FindService<UISystem>()) ui->Unregister(this);
  ui_detail::RequestRedraw(*this);
}

}  // namespace engine
