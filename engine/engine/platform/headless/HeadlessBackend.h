#pragma once
// No window: a set screen size, a manual clock, recorded sound; tests drive
// the pointer. It knows no executable of its own: whoever makes it may hand
// in the executable's folder for the asset search.
#include <filesystem>

#include "engine/platform/AssetLocator.h"
#include "engine/platform/Backend.h"
#include "engine/platform/headless/HeadlessAudio.h"
#include "engine/platform/headless/RecordingRenderer.h"

namespace engine {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(glm::ivec2 size = {1920, 1080},
                           const std::filesystem::path& basePath = {})
      : size_(size) {
    if (!basePath.empty()) AssetLocator::SetBasePath(basePath);
  }
  void PumpEvents(Runtime&) override {}
  // Nothing to wait for: the clock jumps by the timeout instead.
  void WaitEvents(double timeoutSeconds) override {
    now_ += timeoutSeconds;
    ++waits_;
  }
  glm::ivec2 ScreenSize() const override { return size_; }
  double Now() const override { return now_; }
  void SetScreenSize(glm::ivec2 size) { size_ = size; }
  void Advance(double seconds) { now_ += seconds; }
  Renderer* GetRenderer() override { return &renderer_; }
  RecordingRenderer& Recorder() { return renderer_; }
  AudioDevice* GetAudio() override { return &audio_; }
  HeadlessAudio& Audio() { return audio_; }
  // How often the loop went to sleep.
  int Waits() const { return waits_; }

 private:
  glm::ivec2 size_;
  double now_ = 0.0;
  int waits_ = 0;
  RecordingRenderer renderer_;
  HeadlessAudio audio_{[this] { return now_; }};
};

}  // namespace engine
