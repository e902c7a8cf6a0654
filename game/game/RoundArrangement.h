#pragma once
// Arranges the round for the screen's shape: in landscape the pieces stand in
// columns beside the board, in portrait the board spans the width with the
// pieces in rows above and below it, at the same size on screen as in
// landscape. Turning the screen mid-round moves every loose piece to its new
// home; a held one stays under the finger.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "ui/ResponsiveBehaviour.h"

namespace engine {
class Canvas;
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace dino {

class MainGameState;

class RoundArrangement : public ResponsiveBehaviour {
 public:
  // The round's canvas; its scaler gets the reference of the orientation.
  engine::Ref<engine::CanvasScaler> scaler;
  glm::vec2 landscapeReference{1920, 1080};
  glm::vec2 portraitReference{1080, 1920};
  // Board and card: anchored position and uniform scale per orientation.
  engine::Ref<engine::RectTransform> board;
  engine::Ref<engine::RectTransform> boardCard;
  glm::vec2 boardLandscape{0.f};
  glm::vec2 boardPortrait{0.f};
  float boardLandscapeScale = 1.f;
  float boardPortraitScale = 1.f;
  // Home of piece i (anchored position) per orientation.
  std::vector<glm::vec2> landscapeHomes;
  std::vector<glm::vec2> portraitHomes;
  engine::Ref<MainGameState> game;

  bool Portrait() const { return portrait_; }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  void PropertyChanged(engine::Object* sender, const PropertyChangedEventArgs& args) override;

 private:
  void OnScreenResized(glm::ivec2 screen);
  void Arrange();
  // The pieces' homes in the world, after the canvas took the screen's size.
  void Rehome();
  bool portrait_ = false;
};

}  // namespace dino
