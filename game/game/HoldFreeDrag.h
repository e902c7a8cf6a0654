#pragma once
// Hold-free dragging, for a child who cannot keep a finger down: a tap picks
// a piece up (the piece's own tap, through the picker); then a tap on the
// marked place drops it there, a tap elsewhere on the board drops it there
// (and it flies back), and a tap off the board puts it back home.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace dino {

class HoldFreeDrag : public engine::Component {
 public:
  // The board the places lie on.
  engine::Ref<engine::SceneObject> board;
  void OnFrame() override;

 private:
  bool tracking_ = false;  // a press not on a piece, while one is picked
  glm::vec2 pressAt_{0.f};
};

}  // namespace dino
