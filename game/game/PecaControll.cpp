#include "game/PecaControll.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Image.h"
#include "game/AccessSettings.h"
#include "game/AudioControll.h"
#include "game/ComparePosition.h"
#include "game/ControllFinal.h"
#include "game/DrawingSprites.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/RoundPicker.h"

namespace dino {

namespace {
// Stored as given: a placed target drawn opaque, the vanished piece, the flash.
constexpr engine::Color kPlaceShown{100.f, 100.f, 100.f, 1.f};
constexpr engine::Color kPieceGone{255.f, 0.f, 0.f, 0.f};
constexpr engine::Color kFlashRed{255.f, 0.f, 0.f, 1.f};
}  // namespace

void PecaControll::LoadDesenho(int desenhoIndex, int i) {
  DrawingSprites::SetPieceSprite(Owner(), desenhoIndex, i);
}

MainGameState* PecaControll::Round() {
  MainController* main = MainController::Instance();
  StateMachine* machine = main ? main->mainStates.Get() : nullptr;
  return machine ? machine->GetState<MainGameState>() : nullptr;
}

void PecaControll::OnBeforeFirstFrame() { posIni = GetTransform().Position(); }

void PecaControll::OnHitPress(const engine::PointerEventData&) {
  // A round that is fading out takes no new press.
  MainGameState* round = Round();
  MainController* main = MainController::Instance();
  StateMachine* machine = main ? main->mainStates.Get() : nullptr;
  pressed_ = !round || !machine || machine->CurrentState() == round;
  // With another piece picked by a tap, this one on its way home takes no tap.
  if (PassingBy()) pressed_ = false;
  travel_ = 0.f;
  // A finger takes a piece the keys had picked.
  if (RoundPicker* picker = RoundPicker::Of(GetRuntime()); picker && picker->Picked() == this)
    picker->Forget();
}

bool PecaControll::PassingBy() const {
  RoundPicker* picker = RoundPicker::Of(GetRuntime());
  if (!picker || !picker->Picked() || picker->Picked() == this || estaNoLugar || estasegurando)
    return false;
  return AccessSettings::HoldFreeDragging() &&
         glm::distance(glm::vec2(GetTransform().Position()), glm::vec2(posIni)) > 1.f;
}

void PecaControll::LetGo() {
  pressed_ = false;
  estasegurando = false;
}

void PecaControll::OnHitDrag(const engine::PointerEventData& e) {
  if (!pressed_) return;
  travel_ = std::max(travel_, glm::distance(e.position, e.pressPosition));
  finger_ = e.position;
  FollowFinger();
  estasegurando = true;
}

void PecaControll::FollowFinger() {
  if (estaNoLugar) return;
  if (engine::Camera* camera = engine::Camera::Main(GetRuntime()))
    GetTransform().SetPosition(camera->ScreenToWorld(glm::vec3(finger_, kDragDistance)));
}

void PecaControll::MoveHome(glm::vec3 home) {
  posIni = home;
  if (estaNoLugar) return;
  if (estasegurando) {
    FollowFinger();
    return;
  }
  engine::Tweens::Kill(GetTransform());
  GetTransform().SetPosition(home);
}

void PecaControll::OnHitRelease(const engine::PointerEventData& e) {
  if (!pressed_) return;
  pressed_ = false;
  travel_ = std::max(travel_, glm::distance(e.position, e.pressPosition));
  engine::Runtime* rt = GetRuntime();
  glm::vec2 screen = rt ? glm::vec2(rt->ScreenSize()) : glm::vec2(0.f);
  if (travel_ < kTapSlop * std::min(screen.x, screen.y)) {
    // A tap: the piece goes back where it was, without a word; with
    // hold-free dragging it is picked up, to be dropped by a tap on a place.
    estasegurando = false;
    if (!estaNoLugar) engine::Tweens::Move(GetTransform(), posIni, 0.15f, false);
    if (!estaNoLugar && AccessSettings::HoldFreeDragging())
      if (RoundPicker* picker = RoundPicker::Of(rt)) picker->TapPiece(*this);
    return;
  }
  Land(e.position, e.pointerId, nullptr);
}

void PecaControll::DropOn(const ComparePosition* place) {
  // A place not shown takes no drop, as it takes no pointer.
  if (place && !place->IsActiveAndEnabled()) place = nullptr;
  pressed_ = false;
  glm::vec2 at(-1e9f);
  if (engine::Camera* camera = engine::Camera::Main(GetRuntime()))
    at = glm::vec2(camera->WorldToScreen(GetTransform().Position()));
  Land(at, -1, place ? &place->Owner() : nullptr);
}

void PecaControll::Land(glm::vec2 finger, int pointerId, const engine::SceneObject* dropPlace) {
  engine::Image* image = GetComponent<engine::Image>();
  if (image) image->SetRaycastTarget(false);
  estasegurando = false;

  engine::SceneObject* place = pecaFinal.Get();
  MainGameState* round = Round();
  auto lands = [&](engine::SceneObject* p) {
    if (!p) return false;
    if (p == dropPlace) return true;
    if (round) return round->Lands(*p, finger, pointerId);
    ComparePosition* hover = p->GetComponent<ComparePosition>();
    return hover && hover->IsOver(pointerId);
  };
  // Over the place of a piece that looks just like this one: that place is
  // this piece's now, never a "wrong".
  if (!estaNoLugar && !lands(place))
    if (round && round->TakeLookAlikePlace(*this, finger, pointerId, dropPlace))
      place = pecaFinal.Get();
  if (lands(place)) {
    timer += engine::Time::DeltaTime();
    if (auto* placeImage = place->GetComponent<engine::Image>()) placeImage->SetColor(kPlaceShown);
    estaNoLugar = true;
    if (AudioControll* audio = audiocontroll.Get()) audio->SomAcerto();
    if (image) image->SetColor(kPieceGone);
    engine::Tweens::Scale(place->GetTransform(), 0.5f, 0.f);
    if (round) round->TestaFinal();
  }
  if (!estaNoLugar) {
    engine::Tweens::Move(GetTransform(), posIni, 1.f, false);
    // The little level's mistakes glide home quietly.
    if (round && round->QuietMistakes()) return;
    if (image) {
      image->SetColor(kFlashRed);
      engine::Tweens::Color(*image, engine::Color(1.f, 1.f, 1.f, 1.f), 1.f);
    }
    if (AudioControll* audio = audiocontroll.Get()) audio->SomError();
  }
}

int PecaControll::PlaceNumber(const ControllFinal& drawer) const {
  for (size_t k = 0; k < drawer.pecasFinais.size(); ++k)
    if (drawer.pecasFinais[k] && drawer.pecasFinais[k].Get() == pecaFinal.Get())
      return static_cast<int>(k) + 1;
  return 0;
}

void PecaControll::OnFrame() {
  if (!estaNoLugar) return;
  timer += engine::Time::DeltaTime();
  // A fresh tween each frame, from the scale of the moment: the place grows back.
  if (engine::SceneObject* place = pecaFinal.Get())
    engine::Tweens::Scale(place->GetTransform(), 1.f, 0.3f);
  if (timer > kPlacedSeconds) {
    if (ControllFinal* drawer = setarFinal.Get()) drawer->PieceDone(PlaceNumber(*drawer));
    Owner().SetActive(false);
  }
}

}  // namespace dino
