/*
 * Turns a back key press into one step back. Back tries the places in order, from what lies on top
 * to what lies beneath, and returns at the first match, so one press never closes two things.
 */
#include "game/BackKeyNavigation.h"

#include "engine/runtime/Runtime.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/MainSelecaoState.h"
#include "game/OverlayGrownUpsState.h"
#include "game/OverlayInstrucoesState.h"
#include "sound/SFX.h"

namespace dino {

namespace {
template <class T>
bool IsCurrent(StateMachine* machine) {
  // Also true for a state derived from T; a missing machine or no current state gives false.
  return machine && dynamic_cast<T*>(machine->CurrentState()) != nullptr;
}

void Sound(SFXData::Type type) {
  if (SFX* sfx = SFX::Instance()) sfx->PlayOneShot(type);
}
}  // namespace

void BackKeyNavigation::OnFrame() {
  engine::Runtime* rt = GetRuntime();
  if (rt && rt->Keys().backThisFrame) Back();
}

bool BackKeyNavigation::Back() {
  MainController* c = MainController::Instance();
  if (!c) return false;
  // Overlays are tested before the menu and the main states, because the state beneath may still
  // be current; tested later, a press would leave the round with the overlay open.
  if (IsCurrent<OverlayGrownUpsState>(c->overlayStates.Get())) {
    Sound(SFXData::Type::ButtonDefault);
    c->ToggleGrownUps(false);
    return true;
  }
  if (IsCurrent<OverlayInstrucoesState>(c->overlayStates.Get())) {
    Sound(SFXData::Type::ButtonDefault);
    c->ToggleInstrucoes(false);
    return true;
  }
  if (FloatingMenuController* menu = c->floatingMenu.Get(); menu && menu->Open()) {
    Sound(SFXData::Type::ToggleMenu);
    c->ToggleFloatingMenu(false, false);
    return true;
  }
  if (IsCurrent<MainGameState>(c->mainStates.Get())) {
    Sound(SFXData::Type::ButtonDefault);
    c->ShowSelecao();
    return true;
  }
  if (IsCurrent<MainSelecaoState>(c->mainStates.Get())) {
    Sound(SFXData::Type::ButtonDefault);
    c->ShowInicial();
    return true;
  }
  // On any other state, or none, nothing sounds or changes.
  return false;
}

}  // namespace dino
