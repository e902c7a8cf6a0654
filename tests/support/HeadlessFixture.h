#pragma once
// A runtime with a fixed time step, a temporary data folder, captured log
// lines and a simulated pointer. Tests step frames; only StepUntil sleeps,
// while it waits for work on other threads.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <glm/glm.hpp>

#include "engine/platform/headless/HeadlessBackend.h"
#include "support/TempFolder.h"

// Tests include the runtime's and the scene graph's headers where they use them.
namespace engine {
enum class NavKey : unsigned;
enum class PointerButton;
class LogCapture;
class Runtime;
class SceneObject;
}  // namespace engine

namespace testing_support {

class HeadlessWorld {
 public:
  explicit HeadlessWorld(glm::ivec2 screen = {1920, 1080});
  ~HeadlessWorld();

  engine::Runtime& runtime() { return *runtime_; }
  engine::HeadlessBackend& backend() { return backend_; }
  engine::LogCapture& log() { return *log_; }
  const std::filesystem::path& dataDir() const { return dataDir_.path(); }

  // Runs `frames` frames of `dt` seconds each.
  void Step(int frames = 1, float dt = 0.1f);
  // Steps until `seconds` of frame time have passed.
  void Run(float seconds, float dt = 0.1f);
  // Steps until `done` holds or `maxFrames` ran, sleeping 2 ms between frames
  // so worker threads doing real transfers get on meanwhile.
  template <class Pred>
  void StepUntil(Pred done, int maxFrames = 400) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  // Simulated pointer (pixels from the lower-left); applies on the next Step.
  void PointerMove(glm::vec2 pos);
  void PointerDown(glm::vec2 pos);  // the primary button
  void PointerDown(glm::vec2 pos, engine::PointerButton button);
  void PointerUp(glm::vec2 pos);
  // A key press on the next Step; `back` for Escape or a back key.
  void KeyPress(bool back = false);
  // An arrow, Tab, Enter or Space (or the pad's or switch's like) on the next Step.
  void Navigate(engine::NavKey key);
  // A finger beside the primary pointer, `id` from 1; applies on the next Step.
  void FingerDown(int id, glm::vec2 pos);
  void FingerMove(int id, glm::vec2 pos);
  void FingerUp(int id, glm::vec2 pos);

  engine::SceneObject* Create(const std::string& name, engine::SceneObject* parent = nullptr);

 private:
  engine::HeadlessBackend backend_;
  std::unique_ptr<engine::LogCapture> log_;
  TempFolder dataDir_;  // removed after the runtime is gone
  std::unique_ptr<engine::Runtime> runtime_;
};

class HeadlessTest : public ::testing::Test {
 protected:
  HeadlessWorld world;
  engine::Runtime& rt() { return world.runtime(); }
};

}  // namespace testing_support
