#pragma once
// Gives a screen its portrait arrangement: while the screen is taller than
// wide the canvas takes the portrait reference and each listed rect its
// portrait box, else the landscape ones. Follows the screen as it turns; a
// card grid among the rects lays its cards out again for the new shape.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "ui/ResponsiveBehaviour.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace dino {

class ScreenArrangement : public ResponsiveBehaviour {
 public:
  engine::Ref<engine::CanvasScaler> scaler;
  glm::vec2 landscapeReference{1920, 1080};
  glm::vec2 portraitReference{1080, 1920};
  std::vector<engine::Ref<engine::RectTransform>> rects;
  // Per rect: anchored position (x, y) and size (z, w).
  std::vector<glm::vec4> landscapeBoxes;
  std::vector<glm::vec4> portraitBoxes;

  bool Portrait() const { return portrait_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void PropertyChanged(engine::Object* sender, const PropertyChangedEventArgs& args) override;

 private:
  void OnScreenResized(glm::ivec2 screen);
  void Arrange();
  bool portrait_ = false;
};

}  // namespace dino
