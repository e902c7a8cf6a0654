#pragma once
// Picking a piece up without holding a finger on it, for the keys, a pad, a
// switch and hold-free dragging: the picked piece is carried from place to
// place (the marked one first), then dropped where it is, as a release there
// would drop it, or put back home without a word. The focus ring shows it.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Runtime;
}

namespace dino {

class ComparePosition;
class MainGameState;
class PecaControll;

class RoundPicker : public engine::Component {
 public:
  static RoundPicker* Of(engine::Runtime* runtime);

  PecaControll* Picked() const;
  // True while the picked piece is carried over a place (not at home).
  bool Carried() const { return Picked() && stop_ >= 0; }
  // The place the picked piece is carried over; null at home.
  engine::SceneObject* CarriedPlace() const;

  // Loose pieces of the round on screen, in reading order (rows from the
  // top, left to right); empty outside the round.
  std::vector<PecaControll*> LoosePieces() const;
  // Places still open, the marked one first, then in reading order.
  std::vector<engine::SceneObject*> OpenPlaces() const;

  // Picks `piece` up (a loose piece no finger holds); with `carry` it goes
  // over the marked place at once. A piece picked before goes back home.
  bool Pick(PecaControll& piece, bool carry);
  // Carries the picked piece to the next (+1) or previous (-1) open place;
  // with `viaHome` its start place is one more stop of the round trip.
  void Step(int direction, bool viaHome = false);
  // Drops the picked piece where it is carried; at home, puts it back.
  void Drop();
  // Carries the picked piece over `place`'s centre (null: `screenPoint`) and drops it there.
  void DropAt(ComparePosition* place, glm::vec2 screenPoint);
  // Puts the picked piece back home without a word; false when none is picked.
  bool PutBack();
  // A tap on a loose piece with hold-free dragging: picks it, or puts it
  // back when it was the one picked.
  void TapPiece(PecaControll& piece);
  // True in the frame the piece was picked.
  bool PickedThisFrame() const;
  // Lets go of the pick without moving the piece (a finger took it).
  void Forget();

  void OnFrame() override;

 private:
  static MainGameState* Round();
  void CarryTo(glm::vec2 worldCentre);
  engine::Ref<PecaControll> picked_;
  int stop_ = -1;  // index into OpenPlaces() the piece is over; -1 at home
  uint64_t pickedFrame_ = 0;
};

}  // namespace dino
