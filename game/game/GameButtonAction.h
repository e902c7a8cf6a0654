#pragma once
// The round's restart button (Print has no behaviour).
#include "engine/core/Object.h"
#include "ui/ButtonAction.h"

namespace dino {

class MainGameState;

class GameButtonAction : public ButtonAction {
 public:
  enum class Actions { Restart = 0, Print = 1 };

  engine::Ref<MainGameState> game;
  Actions action = Actions::Restart;

  void Execute() override;
};

}  // namespace dino
