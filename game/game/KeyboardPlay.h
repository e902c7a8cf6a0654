#pragma once
// Play without a finger: arrows or Tab (a pad's d-pad or stick) move the
// focus ring between the round's pieces and the buttons a finger could
// press; Enter or Space (a pad's main button, a switch) picks the focused
// piece up, and then the arrows carry it from place to place, the marked one
// first, and Enter drops it; on a button it clicks. Escape puts a picked
// piece back (through the back key's own handling).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Runtime;
}

namespace dino {

class KeyboardPlay : public engine::Component {
 public:
  static KeyboardPlay* Of(engine::Runtime* runtime);

  // What the focus moves among now: the round's loose pieces, then the
  // buttons a tap at their centre would reach, each in reading order.
  std::vector<engine::SceneObject*> Targets() const;
  engine::SceneObject* Focused() const { return focused_.Get(); }

  // The focus one target on (+1) or back (-1); with a piece picked, the
  // piece one place on (a switch's scan also stops at the piece's home).
  void Advance(int direction);
  // Picks the focused piece, drops the picked one, or clicks the focused button.
  void Activate();

  void OnFrame() override;

 private:
  void Focus(engine::SceneObject* target);
  engine::Ref<engine::SceneObject> focused_;
};

}  // namespace dino
