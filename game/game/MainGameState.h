#pragma once
// The round screen: ten pieces, their places, the target-order drawer and
// the congratulation panel once all ten are in place.
#include <functional>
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
class ComparePosition;
class ControllFinal;
class DrawingLayout;
class PecaControll;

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
  // Dims the whole screen at once while the congratulation panel shows.
  engine::Ref<engine::SceneObject> panelDim;
  // The finished drawing, which comes alive (hops and wiggles) for
  // `finishedMoment` seconds before the panel shows; 0 shows it at once.
  engine::Ref<engine::SceneObject> celebrate;
  float finishedMoment = 0.f;

  void Enter() override;
  void Exit() override;
  void RestartGame();
  void TestaFinal();
  void UpdatePecas();
  // `piece` was let go over the marked place of a piece that looks just like
  // it: the two swap places in the round (target, start place, index), so the
  // drop counts as correct. False when no look-alike's place is hovered;
  // `over` tells which places the drop is over (by default the pointer's flag).
  bool TakeLookAlikePlace(PecaControll& piece,
                          const std::function<bool(const ComparePosition&)>& over = {});
  void StartGame() {}
  engine::Routine WaitAndShowPopup();
  void DrawingController_OnGameStarted(engine::Object* sender, const EventArgs& args);

  float ElapsedTime() const { return time; }
  bool Celebrating() const { return celebrating_; }
  bool IsRunning() const { return running; }
  // Piece i's start place moved (the screen turned): a loose piece goes there.
  void SetHome(size_t i, glm::vec3 home);
  const std::vector<glm::vec3>& InitPositions() const { return initPositions; }
  void OnFrame() override;

 private:
  void ShowPanel();
  engine::Routine FinishedMoment();
  void EndCelebration();

  float time = 0.f;
  bool running = false;
  std::vector<glm::vec3> initPositions;
  bool celebrating_ = false;
  glm::vec3 celebrateHome_{0.f};
  glm::vec3 celebrateAngles_{0.f};
};

}  // namespace dino
