#pragma once
// Plays the game with a simulated finger on a runtime of any backend: taps,
// drags in small moves, and a whole round from the intro to the last piece.
// Frames are stepped at a fixed rate, so a run does not depend on the clock.
#include <cmath>
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ControllFinal.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "states/StateMachine.h"

namespace bench_support {

class RoundPlayer {
 public:
  static constexpr float kDt = 1.f / 30.f;

  explicit RoundPlayer(engine::Runtime& runtime) : rt_(runtime) {}

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt_.Step(kDt);
  }
  void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / kDt))); }

  engine::SceneObject* Find(const std::string& path) const {
    engine::Scene* scene = rt_.Scenes().Active();
    if (!scene) return nullptr;
    const auto slash = path.find('/');
    for (engine::SceneObject* root : scene->Roots()) {
      if (root->Name() != path.substr(0, slash)) continue;
      return slash == std::string::npos ? root : root->Find(path.substr(slash + 1));
    }
    return nullptr;
  }

  // The centre of a UI object in screen pixels.
  glm::vec2 ScreenOf(engine::SceneObject* o) const {
    auto corners = o->GetComponent<engine::RectTransform>()->WorldCorners();
    glm::vec2 c = (glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.f;
    engine::Affine2 toScreen;
    o->GetComponentInParent<engine::Canvas>()->RootCanvas()->WorldToScreen(toScreen);
    return toScreen.Apply(c);
  }

  void Move(glm::vec2 p) {
    auto& s = rt_.MutablePointer();
    s.movedThisFrame = s.movedThisFrame || s.position != p;
    s.position = p;
    s.present = true;
  }
  void Down(glm::vec2 p) {
    Move(p);
    rt_.MutablePointer().held = true;
    rt_.MutablePointer().pressedThisFrame = true;
  }
  void Up(glm::vec2 p) {
    Move(p);
    rt_.MutablePointer().held = false;
    rt_.MutablePointer().releasedThisFrame = true;
  }

  bool Tap(const std::string& path) {
    engine::SceneObject* o = Find(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    const glm::vec2 p = ScreenOf(o);
    Move(p);
    Step();
    Down(p);
    Step();
    Up(p);
    Step();
    return true;
  }

  // Presses on `piece`, moves it to `to` in `moves` frames, lets go there.
  // `frame` replaces the stepping of each move (to time it).
  void Drag(engine::SceneObject* piece, glm::vec2 to, int moves = 8,
            const std::function<void()>& frame = {}) {
    const glm::vec2 from = ScreenOf(piece);
    Move(from);
    Step();
    Down(from);
    Step();
    for (int i = 1; i <= moves; ++i) {
      Move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
      if (frame)
        frame();
      else
        Step();
    }
    Up(to);
    Step();
  }

  dino::MainGameState* Game() const {
    auto* c = dino::MainController::Instance();
    auto* machine = c ? c->mainStates.Get() : nullptr;
    return machine ? machine->GetState<dino::MainGameState>() : nullptr;
  }

  // From the intro to the round of `drawing` (1 to 6), on its screen.
  bool StartRound(int drawing) {
    Run(6.f);
    if (!Tap("InicialCanvas/PlayButton")) return false;
    Run(0.4f);
    if (!Tap("SelecaoCanvas/Cards/Dino" + std::to_string(drawing))) return false;
    Run(0.4f);
    return Game() != nullptr;
  }

  // Every piece onto its place, in the order the round asks for them.
  bool PlacePieces() {
    dino::MainGameState* game = Game();
    if (!game) return false;
    for (int placed = 0; placed < 10; ++placed) {
      dino::ControllFinal* drawer = game->controllFinal.Get();
      const int n = drawer ? drawer->numeroSorteado : 0;
      if (n < 1 || n > 10) return false;
      engine::SceneObject* piece = game->pecas[n - 1].Get();
      engine::SceneObject* place = game->pecasFinais[n - 1].Get();
      if (!piece || !place) return false;
      Drag(piece, ScreenOf(place));
      Run(1.2f);
    }
    return true;
  }

 private:
  engine::Runtime& rt_;
};

}  // namespace bench_support
