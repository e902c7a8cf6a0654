/*
 * Measures how long a round goes without a touch or a newly placed piece, and animates a piece and
 * its place when the wait is over. OnFrame keeps the clock and calls Show, which starts two tween
 * sequences and may light the place's glow. Settle ends all three, and runs on a touch, before a
 * new hint and on disabling.
 */
#include "game/StuckHint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "game/ControllFinal.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/OverlayNoneState.h"
#include "game/PlacedPieces.h"

namespace dino {

namespace {
constexpr float kWiggleStep = 0.1f;
constexpr float kPulseHalf = 0.25f;
}  // namespace

bool StuckHint::RoundUnderWay() const {
  MainGameState* round = game.Get();
  if (!round || !round->canvas || !round->canvas->ActiveInHierarchy()) return false;
  MainController* main = MainController::Instance();
  StateMachine* machine = main ? main->mainStates.Get() : nullptr;
  // A round whose canvas is still active does not count unless it is also the machine's current
  // state.
  if (!machine || machine->CurrentState() != round) return false;
  // Not under the instructions: the child is reading, not stuck.
  if (StateMachine* overlay = main->overlayStates.Get())
    if (overlay->CurrentState() && !dynamic_cast<OverlayNoneState*>(overlay->CurrentState()))
      return false;
  return PlacedPieces(*round) < MainGameState::kPieces;
}

void StuckHint::OnFrame() {
  if (!RoundUnderWay()) {
    idle_ = 0.f;
    // No count of pieces equals -1, so the first frame of the next round reads as a change and
    // starts a fresh wait.
    placed_ = -1;
    return;
  }
  engine::Runtime* runtime = GetRuntime();
  int placed = PlacedPieces(*game.Get());
  // The release counts as a touch too, so the wait runs from the moment the finger lifts.
  bool touched = runtime && (runtime->Pointer().held || runtime->Pointer().releasedThisFrame);
  if (touched || placed != placed_) {
    // A count that changed without a touch restarts the wait but lets a running hint play out.
    if (touched) Settle();
    idle_ = 0.f;
    placed_ = placed;
  } else {
    idle_ += engine::Time::DeltaTime();
    if (idle_ >= waitSeconds) {
      // Reset before the wake request below, which then asks for a whole wait; at 3 of 8 seconds
      // it asks for 5.
      idle_ = 0.f;
      Show();
    }
  }
  // The loop may rest meanwhile: it wakes when the hint is due.
  if (runtime) runtime->RequestWakeIn(waitSeconds - idle_);
}

void StuckHint::Show() {
  MainGameState* round = game.Get();
  ControllFinal* numbers = drawer.Get();
  if (!round || !numbers) return;
  int n = numbers->HintNumber();
  // The number counts from 1; one outside the pieces means there is nothing to hint at.
  if (n < 1 || n > static_cast<int>(round->pecas.size())) return;
  auto k = static_cast<size_t>(n - 1);
  // Must come before the rest angle and scale are read: taken mid-animation, they would become the
  // new rest and leave the piece crooked.
  Settle();
  ++hints_;
  if (engine::SceneObject* piece = round->pecas[k].Get()) {
    engine::Transform& t = piece->GetTransform();
    glm::vec3 rest = t.LocalEulerAngles();
    auto turn = [&](float degrees, float seconds) {
      return engine::Tweens::Rotate(t, rest + glm::vec3(0.f, 0.f, degrees), seconds);
    };
    // Angles are measured from rest, so the middle swings cover twice the angle and get twice the
    // time, which keeps the speed even. The steps add up to 0.1 + 0.2 + 0.2 + 0.1 = 0.6 seconds.
    wiggle_ = engine::Tweens::Sequence()
                  .Append(turn(wiggleDegrees, kWiggleStep))
                  .Append(turn(-wiggleDegrees, 2 * kWiggleStep))
                  .Append(turn(wiggleDegrees, 2 * kWiggleStep))
                  .Append(turn(0.f, kWiggleStep));
  }
  if (k < round->pecasFinais.size())
    if (engine::SceneObject* place = round->pecasFinais[k].Get()) {
      engine::Transform& t = place->GetTransform();
      glm::vec3 rest = t.LocalScale();
      // In free order a place is only its outline: its glow shows from the
      // hint until the child next touches the screen.
      if (numbers->freeOrder) numbers->hintedPlace = n;
      pulse_ = engine::Tweens::Sequence()
                   .Append(engine::Tweens::Scale(t, rest * pulseScale, kPulseHalf))
                   .Append(engine::Tweens::Scale(t, rest, kPulseHalf));
    }
}

// A hint under way jumps to its end: a piece taken mid-wiggle is held straight.
void StuckHint::Settle() {
  if (wiggle_.IsActive()) wiggle_.Kill(true);
  if (pulse_.IsActive()) pulse_.Kill(true);
  HideGlow();
}

void StuckHint::HideGlow() {
  // Places are numbered from 1 here, so 0 stands for none.
  if (ControllFinal* numbers = drawer.Get()) numbers->hintedPlace = 0;
}

void StuckHint::OnDisable() {
  // Ends the tweens at their rest values, so nothing stays turned or enlarged while the component
  // is off.
  Settle();
  idle_ = 0.f;
}

}  // namespace dino
