#pragma once
// Lays two panels of equal size side by side while its parent (the canvas) is
// landscape and one above the other while it is portrait, and scales the pair
// to fit the parent. The orientation is an observable property: the change
// itself rearranges the panels and renames `label`. Follows the screen as it
// turns or resizes, without looking every frame.
#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "ui/ResponsiveBehaviour.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace dino {

class OrientationLayout : public ResponsiveBehaviour {
 public:
  engine::Ref<engine::RectTransform> first;
  engine::Ref<engine::RectTransform> second;
  engine::Ref<engine::Text> label;
  glm::vec2 panelSize{960, 1080};

  bool Landscape() const { return landscape_; }

  void OnEnable() override;
  void OnBeforeFirstFrame() override;
  void OnDisable() override;

 protected:
  void PropertyChanged(engine::Object* sender, const PropertyChangedEventArgs& args) override;

 private:
  bool ParentIsLandscape() const;
  void OnScreenResized(glm::ivec2 screen);
  // The canvas takes the screen's size first, then the pair follows it.
  void FollowParent();
  void Arrange();
  void Fit();
  bool landscape_ = true;
};

}  // namespace dino
