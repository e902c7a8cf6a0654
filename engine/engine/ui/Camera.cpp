/*
 * Converts between screen pixels and world units for an orthographic view, and keeps the camera
 * registered with the UI system while it is enabled. Both directions rest on one map: centre the
 * pixel on the screen, scale it by UnitsPerPixel(), turn it by the camera's z rotation, then add
 * the camera's position. The setters here request a redraw.
 */
#include "engine/ui/Camera.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UIHooks.h"
#include "engine/ui/UISystem.h"

namespace engine {

Camera* Camera::Main() { return Main(Runtime::Current()); }

Camera* Camera::Main(Runtime* rt) {
  auto* ui = rt ? rt->FindService<UISystem>() : nullptr;
  return ui ? ui->MainCamera() : nullptr;
}

void Camera::SetOrthographicSize(float s) {
  if (s == size_) return;
  size_ = s;
  ui_detail::RequestRedraw(*this);
}

void Camera::SetBackgroundColor(const Color& c) {
  background_ = c;
  ui_detail::RequestRedraw(*this);
}

glm::vec2 Camera::Screen() const {
  Runtime* rt = GetRuntime();
  glm::ivec2 s = rt ? rt->ScreenSize() : glm::ivec2(1920, 1080);
  // At least 1 pixel each way, so UnitsPerPixel() never divides by a zero height.
  return glm::vec2(std::max(1, s.x), std::max(1, s.y));
}

// With size 5 on a screen 1000 pixels high, 2 * 5 / 1000 gives 0.01 units per pixel.
float Camera::UnitsPerPixel() const { return 2.f * size_ / Screen().y; }

glm::vec3 Camera::ScreenToWorld(glm::vec3 p) const {
  const Transform& t = GetTransform();
  glm::vec2 half = Screen() * 0.5f;
  float upp = UnitsPerPixel();
  Affine2 rot = Affine2::TRS({0, 0}, t.WorldRotationZ(), {1, 1});
  glm::vec2 offset = rot.ApplyVector((glm::vec2(p) - half) * upp);
  glm::vec3 cam = t.Position();
  return {cam.x + offset.x, cam.y + offset.y, cam.z + p.z};
}

Affine2 Camera::WorldToScreenAffine() const {
  const Transform& t = GetTransform();
  glm::vec2 half = Screen() * 0.5f;
  float upp = UnitsPerPixel();
  // Applied right to left, the same steps as ScreenToWorld(); a change to one must be made in the
  // other.
  Affine2 screenToWorld = Affine2::Translate(glm::vec2(t.Position())) *
                          Affine2::TRS({0, 0}, t.WorldRotationZ(), {upp, upp}) *
                          Affine2::Translate(-half);
  Affine2 inv;
  // When the map cannot be inverted, as with size 0, `inv` is the identity.
  screenToWorld.Inverse(inv);
  return inv;
}

glm::vec3 Camera::WorldToScreen(glm::vec3 world) const {
  glm::vec2 s = WorldToScreenAffine().Apply(glm::vec2(world));
  return {s.x, s.y, world.z - GetTransform().Position().z};
}

void Camera::OnEnable() {
  if (Runtime* rt = GetRuntime()) rt->Service<UISystem>().Register(this);
  ui_detail::RequestRedraw(*this);
}

void Camera::OnDisable() {
  if (Runtime* rt = GetRuntime())
    if (auto* ui = rt->FindService<UISystem>()) ui->Unregister(this);
  ui_detail::RequestRedraw(*this);
}

}  // namespace engine
