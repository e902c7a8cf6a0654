#pragma once
// A puzzle piece: follows the finger while dragged; dropped on its own marked
// place it reveals the place and vanishes, anywhere else it flies back red;
// a tap is no drop.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerHandlers.h"

namespace dino {

class AudioControll;
class ComparePosition;
class ControllFinal;
class MainGameState;

class PecaControll : public engine::Component, public engine::IHitAreaHandler {
 public:
  // Distance in front of the main camera at which a dragged piece sits.
  static constexpr float kDragDistance = 10.f;
  // Seconds a placed piece waits before drawing the next target.
  static constexpr float kPlacedSeconds = 1.f;
  // A press that travels less than this share of the screen's shorter side
  // (about a fingertip) is a tap, not a drop: the piece stays, silently.
  static constexpr float kTapSlop = 0.05f;

  bool estaNoLugar = false;
  glm::vec3 posIni{0.f};
  bool estasegurando = false;
  float timerColor = 0.f;  // designer field, not read
  engine::Ref<AudioControll> audiocontroll;
  engine::Ref<engine::SceneObject> pecaFinal;
  engine::Ref<MainGameState> maingame;  // designer field, not read: see Round()
  int Posicao = 0;                      // designer field, not read
  float timer = 0.f;
  float testeFinal = 0.f;  // designer field, not read
  engine::Ref<ControllFinal> setarFinal;

  void LoadDesenho(int desenhoIndex, int i);
  // A new start place: a loose piece goes there at once, a held one stays
  // under the finger and flies there when let go wrongly.
  void MoveHome(glm::vec3 home);
  // The screen changed under the finger: the press is over, and the drags and
  // the release still to come are not this round's.
  void LetGo();
  // On its way home (from a wrong drop) while another piece is picked by a
  // tap: it takes no tap then, so a tap meant for a place is not lost on it.
  bool PassingBy() const;
  void OnBeforeFirstFrame() override;
  void OnFrame() override;
  void OnHitPress(const engine::PointerEventData& e) override;
  void OnHitDrag(const engine::PointerEventData& e) override;
  void OnHitRelease(const engine::PointerEventData& e) override;
  // A drop with no finger (keys, a switch, a tap on the place): the release
  // step as if the pointer were over `place` alone (null: over no place).
  void DropOn(const ComparePosition* place);

 private:
  // The release step for a piece let go at `finger` (screen pixels) by
  // pointer `pointerId` (-1: none), or dropped right on `dropPlace`.
  void Land(glm::vec2 finger, int pointerId, const engine::SceneObject* dropPlace);
  // The round, through the main controller's machine.
  static MainGameState* Round();
  void FollowFinger();
  // The number of its place among the drawer's places; 0 when none.
  int PlaceNumber(const ControllFinal& drawer) const;
  bool pressed_ = false;   // a press on this piece, on the round in play, is under way
  float travel_ = 0.f;     // farthest the pointer went from the press, in pixels
  glm::vec2 finger_{0.f};  // the pointer's last place while held, in pixels
};

}  // namespace dino
