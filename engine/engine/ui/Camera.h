#pragma once
// An orthographic camera looking along +z. Screen points are pixels from the
// lower-left; their z is the distance in front of the camera.
#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/Affine2.h"

namespace engine {

class Camera : public Component {
 public:
  // The first active, enabled camera marked main in `runtime`; null when there
  // is none. Components pass their own runtime.
  static Camera* Main(Runtime* runtime);
  // The same in the running runtime, for code outside any scene (tools, tests).
  static Camera* Main();

  // Half the visible height in world units.
  float OrthographicSize() const { return size_; }
  void SetOrthographicSize(float s);
  bool IsMain() const { return main_; }
  void SetMain(bool main) { main_ = main; }
  Color BackgroundColor() const { return background_; }
  void SetBackgroundColor(const Color& c);

  glm::vec3 ScreenToWorld(glm::vec3 screenPointWithDistance) const;
  // z of the result is the distance in front of the camera.
  glm::vec3 WorldToScreen(glm::vec3 world) const;
  // World units per screen pixel.
  float UnitsPerPixel() const;
  // The xy part of WorldToScreen.
  Affine2 WorldToScreenAffine() const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  glm::vec2 Screen() const;
  float size_ = 5.f;
  bool main_ = false;
  Color background_ = Color::Black();
};

}  // namespace engine
