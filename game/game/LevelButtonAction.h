#pragma once
// A level's picture button: a tap makes its level the stored choice; its
// "Selection" child (a frame) shows while its level is the one chosen, on it
// and on every level button beside it.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "game/GameLevel.h"
#include "ui/ButtonAction.h"

namespace dino {

class LevelButtonAction : public ButtonAction {
 public:
  // 0 little, 1 middle, 2 big.
  int level = 1;
  engine::Ref<engine::SceneObject> selection;

  void Execute() override;
  // Shows the selection frame of each level button under `parent`.
  static void RefreshAll(engine::SceneObject& parent);

 protected:
  void FindObjects() override;
  void OnEnable() override;

 private:
  void Refresh(GameLevel chosen);
};

}  // namespace dino
