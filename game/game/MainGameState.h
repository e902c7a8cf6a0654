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
#include "game/GameLevel.h"
#include "game/MainBaseState.h"
#include "ui/EventArgs.h"

namespace dino {

class AudioControll;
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
  // Designer fields the scene files may set and the round never reads:
  // timerPopup, timerText, desenhofinal, posicaoAleatoria, imagemFundo.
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
  // The round's size: the stored choice, read as the round is entered.
  GameLevel level = GameLevel::Middle;
  // Pieces left to place at the little level; the others start in place.
  static constexpr int kLittleLoose = 3;
  // How near its place's centre a piece counts at the little level, as a
  // share of the screen's shorter side: a small hand's drop is rough.
  static constexpr float kLittleReach = 0.18f;

  void Enter() override;
  void Exit() override;
  void RestartGame();
  void TestaFinal();
  void UpdatePecas();
  // `piece` was let go over the marked place of a piece that looks just like
  // it: the two swap places in the round (target, start place, index), so the
  // drop counts as correct. False when no look-alike's place is hovered.
  // `finger` (screen pixels) is where it was let go.
  bool TakeLookAlikePlace(PecaControll& piece, glm::vec2 finger = glm::vec2(-1e9f));
  // Whether a piece let go at `finger` lands on `place`: the place's hover
  // flag; at the little level also anywhere near its centre, at the big level
  // anywhere on its box (all places show there, and overlap).
  bool Lands(engine::SceneObject& place, glm::vec2 finger) const;
  // At the little level a wrong drop glides home without flash or sound.
  bool QuietMistakes() const { return level == GameLevel::Little; }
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
  // Sets the level's round up on the fresh round: pieces already in place,
  // free order, glows.
  void StartLevel();
  void ShowPanel();
  engine::Routine FinishedMoment();
  void EndCelebration();

  float time = 0.f;
  bool running = false;
  std::vector<glm::vec3> initPositions;
  bool celebrating_ = false;
  bool entered_ = false;
  glm::vec3 celebrateHome_{0.f};
  glm::vec3 celebrateAngles_{0.f};
};

}  // namespace dino
