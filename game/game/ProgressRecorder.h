#pragma once
// Counts a finished round once in the stored progress, the moment the tenth
// piece is in place; the count is armed again when the round starts over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace dino {

class MainGameState;

class ProgressRecorder : public engine::Component {
 public:
  engine::Ref<MainGameState> game;

  void OnFrame() override;

 private:
  bool recorded_ = false;
};

}  // namespace dino
