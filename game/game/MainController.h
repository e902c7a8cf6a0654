#pragma once
// The main scene's controller: the main and overlay state machines, the
// floating menu, and the navigation the buttons ask for.
#include "app/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "states/StateMachine.h"
#include "ui/FloatingMenuController.h"

namespace dino {

class MainController : public Singleton<MainController> {
 public:
  // Menu widths with and without the restart button.
  static constexpr float kOpenWidthWithRestart = 850.f;
  static constexpr float kOpenWidthWithoutRestart = 690.f;

  engine::Ref<engine::SceneObject> instrucoes;  // designer field, not read
  engine::Ref<FloatingMenuController> floatingMenu;
  engine::Ref<engine::SceneObject> floatingMenuRestartButton;
  engine::Ref<StateMachine> mainStates;
  engine::Ref<StateMachine> overlayStates;
  int desenhoIndex = 0;

  void ShowInicial();
  void ShowSelecao();
  void ShowGame(int desenhoIndex);
  void ToggleInstrucoes(bool enabled);
  // The grown-ups' overlay (the gate's check and the corner), on or off.
  void ToggleGrownUps(bool enabled);
  void ToggleFloatingMenu(bool enabled, bool instant);
  void ToggleRestartButton(bool enabled);
  void OnCreate() override;
  void OnBeforeFirstFrame() override;
};

}  // namespace dino
