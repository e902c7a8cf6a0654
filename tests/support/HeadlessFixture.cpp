/*
 * Runs the engine for tests without a window. The input methods only write into the runtime's
 * pointer and key state, and Step then runs the frames that act on it. A press and a release
 * therefore need a Step between them to fall in different frames.
 */
#include "support/HeadlessFixture.h"

#include <cstdlib>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/runtime/Runtime.h"

namespace testing_support {

// The data folder is in the environment before the runtime exists, so a lookup during start-up
// finds it. The variable belongs to the whole process, so keep one world alive at a time.
HeadlessWorld::HeadlessWorld(glm::ivec2 screen)
    : backend_(screen), log_(std::make_unique<engine::LogCapture>()) {
  ::setenv("DINO_DATA_DIR", dataDir_.path().c_str(), 1);
  engine::Log::SetConsoleLevel("off");
  runtime_ = std::make_unique<engine::Runtime>(&backend_);
  runtime_->Scenes().SetSynchronousPrepare(true);
  runtime_->Scenes().CreateScene("Test", 0);
}

HeadlessWorld::~HeadlessWorld() {
  // Ended by hand so that shutdown still finds the variable set.
  runtime_.reset();
  ::unsetenv("DINO_DATA_DIR");
}

void HeadlessWorld::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) {
    backend_.Advance(dt);
    runtime_->Step(dt);
  }
}

void HeadlessWorld::Run(float seconds, float dt) {
  // Rounds to whole frames: 0.28 s at 0.1 s runs 3.
  int frames = static_cast<int>(std::lround(seconds / dt));
  Step(frames, dt);
}

void HeadlessWorld::PointerMove(glm::vec2 pos) {
  auto& p = runtime_->MutablePointer();
  // A second call at the same position must not erase a move made earlier in this frame.
  p.movedThisFrame = p.movedThisFrame || p.position != pos;
  p.position = pos;
  p.present = true;
}

void HeadlessWorld::PointerDown(glm::vec2 pos) { PointerDown(pos, engine::PointerButton::Primary); }

void HeadlessWorld::PointerDown(glm::vec2 pos, engine::PointerButton button) {
  PointerMove(pos);
  auto& p = runtime_->MutablePointer();
  p.held = true;
  p.pressedThisFrame = true;
  p.button = button;
}

void HeadlessWorld::PointerUp(glm::vec2 pos) {
  PointerMove(pos);
  auto& p = runtime_->MutablePointer();
  p.held = false;
  p.releasedThisFrame = true;
}

void HeadlessWorld::KeyPress(bool back) {
  auto& k = runtime_->MutableKeys();
  k.pressedThisFrame = true;
  // A plain key after a back key in the same frame keeps the back press.
  k.backThisFrame = k.backThisFrame || back;
}

void HeadlessWorld::Navigate(engine::NavKey key) { runtime_->MutableKeys().Press(key); }

void HeadlessWorld::FingerMove(int id, glm::vec2 pos) {
  auto& p = runtime_->MutableExtraPointer(id);
  p.movedThisFrame = p.movedThisFrame || p.position != pos;
  p.position = pos;
  p.present = true;
}

void HeadlessWorld::FingerDown(int id, glm::vec2 pos) {
  FingerMove(id, pos);
  auto& p = runtime_->MutableExtraPointer(id);
  p.held = true;
  p.pressedThisFrame = true;
}

void HeadlessWorld::FingerUp(int id, glm::vec2 pos) {
  FingerMove(id, pos);
  auto& p = runtime_->MutableExtraPointer(id);
  p.held = false;
  p.releasedThisFrame = true;
}

engine::SceneObject* HeadlessWorld::Create(const std::string& name, engine::SceneObject* parent) {
  engine::Runtime* saved = engine::Runtime::Current();
  (void)saved;
  return engine::SceneObject::Create(name, parent);
}

}  // namespace testing_support
