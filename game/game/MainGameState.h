#pragma once
// The round screen: ten pieces, their places, the target-order drawer and
// the congratulation panel once all ten are in place.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/MainBaseState.h"
#include "ui/EventArgs.h"

namespace dino {

class AudioControll;
class ControllFinal;
class DrawingLayout;

class MainGameState : public MainBaseState {
 public:
  // Pieces in place that complete a round.
  static constexpr int kPieces = 10;
  // A completion in a frame at least this long is shown without its sound.
  static constexpr float kSilentFrame = 0.2f;

  std::vector<engine::Ref<engine::SceneObject>> pecas;
  std::vector<engine::Ref<engine::SceneObject>> pecasFinais;
  engine::Ref<engine::SceneObject> floatingMenu;
  engine::Ref<engine::SceneObject> timerPopup;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::SceneObject> desenhofinal;
  engine::Ref<engine::SceneObject> Parabens;
  float ShowPopupDelay = 3.f;
  int posicaoAleatoria = 0;
  engine::Ref<engine::Image> imagemFundo;
  engine::Ref<ControllFinal> controllFinal;
  engine::Ref<AudioControll> audiocrontroll;
  // Lays the chosen drawing out on the round before each Enter records the
  // start places; none keeps the pieces as the scene placed them.
  engine::Ref<DrawingLayout> drawingLayout;

  void Enter() override;
  void Exit() override;
  void RestartGame();
  void TestaFinal();
  void UpdatePecas();
  void StartGame() {}
  engine::Routine WaitAndShowPopup();
  void DrawingController_OnGameStarted(engine::Object* sender, const EventArgs& args);

  float ElapsedTime() const { return time; }
  bool IsRunning() const { return running; }
  const std::vector<glm::vec3>& InitPositions() const { return initPositions; }
  void OnFrame() override;

 private:
  float time = 0.f;
  bool running = false;
  std::vector<glm::vec3> initPositions;
};

}  // namespace dino
