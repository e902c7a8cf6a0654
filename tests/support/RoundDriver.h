#pragma once
// Plays the game with a simulated finger on a runtime of any backend: taps,
// drags in small moves, and a whole round from the intro to the last piece.
// Frames are stepped at a fixed rate, so a run does not depend on the clock.
// Tests, benchmarks, the screenshot tour and the soak all drive rounds with it.
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ControllFinal.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "states/StateMachine.h"

namespace testing_support {

// Where the finger's moves go. Positions are pixels from the lower-left.
class Finger {
 public:
  virtual ~Finger() = default;
  virtual void Move(glm::vec2 p) = 0;
  virtual void Down(glm::vec2 p) = 0;
  virtual void Up(glm::vec2 p) = 0;
};

// Straight into the runtime's pointer, for the next frame.
class PointerFinger : public Finger {
 public:
  explicit PointerFinger(engine::Runtime& runtime) : rt_(runtime) {}
  void Move(glm::vec2 p) override {
    auto& s = rt_.MutablePointer();
    s.movedThisFrame = s.movedThisFrame || s.position != p;
    s.position = p;
    s.present = true;
  }
  void Down(glm::vec2 p) override {
    Move(p);
    rt_.MutablePointer().held = true;
    rt_.MutablePointer().pressedThisFrame = true;
  }
  void Up(glm::vec2 p) override {
    Move(p);
    rt_.MutablePointer().held = false;
    rt_.MutablePointer().releasedThisFrame = true;
  }

 private:
  engine::Runtime& rt_;
};

// Any type with Move, Down and Up (a synthetic mouse feeding a real backend).
template <class Device>
class DeviceFinger : public Finger {
 public:
  explicit DeviceFinger(Device& device) : device_(device) {}
  void Move(glm::vec2 p) override { device_.Move(p); }
  void Down(glm::vec2 p) override { device_.Down(p); }
  void Up(glm::vec2 p) override { device_.Up(p); }

 private:
  Device& device_;
};

class RoundDriver {
 public:
  static constexpr float kDt = 1.f / 30.f;

  // The finger writes the runtime's pointer unless `finger` is given; it must
  // outlive the driver.
  explicit RoundDriver(engine::Runtime& runtime, Finger* finger = nullptr, float dt = kDt)
      : rt_(runtime), pointer_(runtime), finger_(finger ? *finger : pointer_), dt_(dt) {}

  // How a frame is stepped, when more than the runtime's Step is needed (a
  // headless world also moves its backend's clock).
  void StepWith(std::function<void(float dt)> step) { step_ = std::move(step); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (step_)
        step_(dt_);
      else
        rt_.Step(dt_);
      ++frames_;
    }
  }
  void Run(float seconds) { Step(static_cast<int>(std::lround(seconds / dt_))); }
  // Frames stepped so far.
  long Frames() const { return frames_; }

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

  // The centre of a UI object in screen pixels, through its root canvas.
  static glm::vec2 ScreenOf(engine::SceneObject* o) {
    auto corners = o->GetComponent<engine::RectTransform>()->WorldCorners();
    glm::vec2 c = (glm::vec2(corners[0]) + glm::vec2(corners[2])) / 2.f;
    engine::Affine2 toScreen;
    o->GetComponentInParent<engine::Canvas>()->RootCanvas()->WorldToScreen(toScreen);
    return toScreen.Apply(c);
  }
  // A world point in screen pixels, through the main camera.
  glm::vec2 ScreenOfWorld(glm::vec3 world) const {
    return glm::vec2(engine::Camera::Main(&rt_)->WorldToScreen(world));
  }

  void Move(glm::vec2 p) { finger_.Move(p); }
  void Down(glm::vec2 p) { finger_.Down(p); }
  void Up(glm::vec2 p) { finger_.Up(p); }

  void TapAt(glm::vec2 p) {
    Move(p);
    Step();
    Down(p);
    Step();
    Up(p);
    Step();
  }
  bool Tap(const std::string& path) {
    engine::SceneObject* o = Find(path);
    if (!o || !o->ActiveInHierarchy()) return false;
    TapAt(ScreenOf(o));
    return true;
  }

  // Presses at `from`, moves to `to` in `moves` frames, lets go there.
  // `frame` replaces the stepping of each move (to time it or check it),
  // `release` that of the release.
  void DragBetween(glm::vec2 from, glm::vec2 to, int moves = 8,
                   const std::function<void()>& frame = {},
                   const std::function<void()>& release = {}) {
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
    if (release)
      release();
    else
      Step();
  }
  void Drag(engine::SceneObject* piece, glm::vec2 to, int moves = 8,
            const std::function<void()>& frame = {}, const std::function<void()>& release = {}) {
    DragBetween(ScreenOf(piece), to, moves, frame, release);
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

  // The marked number's piece onto its place; false when no number is marked.
  bool PlaceMarked(float wait = 1.2f) {
    dino::MainGameState* game = Game();
    dino::ControllFinal* drawer = game ? game->controllFinal.Get() : nullptr;
    const int n = drawer ? drawer->numeroSorteado : 0;
    if (n < 1 || n > static_cast<int>(game->pecas.size())) return false;
    engine::SceneObject* piece = game->pecas[n - 1].Get();
    engine::SceneObject* place = game->pecasFinais[n - 1].Get();
    if (!piece || !place) return false;
    Drag(piece, ScreenOf(place));
    Run(wait);
    return true;
  }

  // Every piece onto its place, in the order the round asks for them.
  bool PlacePieces() {
    for (int placed = 0; placed < 10; ++placed)
      if (!PlaceMarked()) return false;
    return true;
  }

 private:
  engine::Runtime& rt_;
  PointerFinger pointer_;
  Finger& finger_;
  float dt_;
  std::function<void(float)> step_;
  long frames_ = 0;
};

}  // namespace testing_support
