#pragma once
// Navigation and instructions buttons of the main scene.
#include "ui/ButtonAction.h"

namespace dino {

class MainController;

class MainButtonAction : public ButtonAction {
 public:
  enum class Actions {
    ShowInicial = 1,
    ShowSelecao = 2,
    ShowGame = 3,
    ShowInstrucoes = 4,
    HideInstrucoes = 5
  };

  Actions action{};

  MainController* controller() const;
  void Execute() override;
};

}  // namespace dino
