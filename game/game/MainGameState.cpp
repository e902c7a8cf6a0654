#include "game/MainGameState.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/runtime/Time.h"
#include "engine/tween/Tweens.h"
#include "game/AudioControll.h"
#include "game/ComparePosition.h"
#include "game/ControllFinal.h"
#include "game/DrawingLayout.h"
#include "game/MainController.h"
#include "game/PecaControll.h"

namespace dino {

namespace {
// Stored as given; drawing clamps them to opaque and transparent white.
constexpr engine::Color kPieceReset{255.f, 255.f, 255.f, 255.f};
constexpr engine::Color kPlaceReset{255.f, 255.f, 255.f, 0.f};

engine::Image* ImageOf(const engine::Ref<engine::SceneObject>& o) {
  return o ? o->GetComponent<engine::Image>() : nullptr;
}
}  // namespace

void MainGameState::Enter() {
  if (DrawingLayout* layout = drawingLayout.Get()) {
    MainController* main = MainController::Instance();
    try {
      layout->Apply(*this, main ? main->desenhoIndex : layout->defaultDesenho);
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("MainGameState: drawing not laid out: ") + e.what());
    }
  }
  MainBaseState::Enter();
  if (floatingMenu) floatingMenu->SetActive(true);
  initPositions.clear();
  // Always ten entries, index-aligned with pecas.
  for (int i = 0; i < kPieces; ++i) {
    auto k = static_cast<size_t>(i);
    engine::SceneObject* p = k < pecas.size() ? pecas[k].Get() : nullptr;
    initPositions.push_back(p ? p->GetTransform().Position() : glm::vec3(0.f));
  }
}

void MainGameState::Exit() {
  StopAllRoutines();
  engine::Tweens::KillAll(false);
  if (floatingMenu) floatingMenu->SetActive(false);
  MainBaseState::Exit();
  RestartGame();
}

void MainGameState::RestartGame() {
  StopAllRoutines();
  if (MainController* main = MainController::Instance())
    if (FloatingMenuController* menu = main->floatingMenu.Get()) menu->ToggleMenu(false, false);

  for (size_t i = 0; i < pecas.size(); ++i) {
    engine::SceneObject* piece = pecas[i].Get();
    if (!piece) continue;
    engine::SceneObject* place = i < pecasFinais.size() ? pecasFinais[i].Get() : nullptr;
    PecaControll* peca = piece->GetComponent<PecaControll>();
    if (peca) {
      peca->estaNoLugar = false;
      peca->estasegurando = false;
    }
    if (engine::Image* img = ImageOf(pecas[i])) img->SetColor(kPieceReset);
    if (place)
      if (engine::Image* img = place->GetComponent<engine::Image>()) img->SetColor(kPlaceReset);
    if (peca) {
      peca->timer = 0.f;
      piece->GetTransform().SetPosition(peca->posIni);
    }
    piece->SetActive(true);
    if (place) {
      place->SetActive(false);
      if (ComparePosition* cmp = place->GetComponent<ComparePosition>()) cmp->position = false;
    }
  }
  if (ControllFinal* drawer = controllFinal.Get()) drawer->ResetGame();
  UpdatePecas();
  if (engine::SceneObject* panel = Parabens.Get()) {
    engine::Tweens::Scale(panel->GetTransform(), 0.f, 0.1f);
    panel->SetActive(false);
  }
}

void MainGameState::UpdatePecas() {
  // Only pieces with a recorded start place: a reset before any Enter keeps
  // the pieces where they are.
  for (size_t i = 0; i < pecas.size() && i < initPositions.size(); ++i) {
    engine::SceneObject* piece = pecas[i].Get();
    if (!piece) continue;
    piece->SetActive(true);
    piece->GetTransform().SetPosition(initPositions[i]);
    if (PecaControll* peca = piece->GetComponent<PecaControll>()) peca->posIni = initPositions[i];
  }
}

void MainGameState::TestaFinal() {
  int placed = 0;
  for (auto& p : pecas)
    if (p)
      if (PecaControll* peca = p->GetComponent<PecaControll>(); peca && peca->estaNoLugar) ++placed;
  if (placed != kPieces) return;
  if (engine::Time::DeltaTime() < kSilentFrame)
    if (AudioControll* audio = audiocrontroll.Get()) audio->SomParabens();
  if (engine::SceneObject* panel = Parabens.Get()) {
    engine::Tweens::Scale(panel->GetTransform(), 1.f, 0.4f);
    panel->SetActive(true);
  }
}

void MainGameState::OnFrame() {
  if (running) time += engine::Time::DeltaTime();
}

engine::Routine MainGameState::WaitAndShowPopup() { co_await engine::WaitSeconds(ShowPopupDelay); }

void MainGameState::DrawingController_OnGameStarted(engine::Object*, const EventArgs&) {
  time = 0.f;
  running = true;
}

}  // namespace dino
