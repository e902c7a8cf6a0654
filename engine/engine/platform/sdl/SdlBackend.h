#pragma once
// The real machine through SDL2: a resizable high-DPI window (or the
// offscreen driver without a display), mouse, touch (several fingers), keys
// and game controllers, the SDL renderer and SDL_mixer sound.
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/platform/Backend.h"

namespace engine {

class SdlRenderer;

struct SdlBackendOptions {
  std::string title = "Dinosaur puzzle";
  glm::ivec2 windowSize{1280, 720};
  bool fullscreen = false;
  // No display needed: SDL's offscreen driver and the software renderer.
  // Also on when SDL_VIDEODRIVER=offscreen.
  bool offscreen = false;
  bool vsync = true;
};

class SdlBackend : public Backend {
 public:
  // The executable's folder as SDL reports it; empty when unknown.
  static std::filesystem::path BasePath();

  // Hands BasePath to the asset loader. Throws std::runtime_error saying
  // what failed (and how to run without a display).
  explicit SdlBackend(const SdlBackendOptions& options = {});
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  void PumpEvents(Runtime& runtime) override;
  // Blocks in SDL until an event; the event is kept for the next pump.
  void WaitEvents(double timeoutSeconds) override;
  void Wake() override;
  glm::ivec2 ScreenSize() const override;
  double Now() const override;
  bool HasDisplay() const override { return true; }
  Renderer* GetRenderer() override;
  // Null without an audio device. The device opens after the first frame,
  // or at the first ask before that.
  AudioDevice* GetAudio() override;
  std::vector<std::string> PreferredLanguages() const override;

  SdlRenderer& GetSdlRenderer();
  bool IsOffscreen() const;
  bool IsFullscreen() const;
  void SetFullscreen(bool fullscreen);
  // False when sound runs silent (no audio device).
  bool HasAudioDevice() const;
  // Browser: WaitEvents cannot block there; the seconds the last one asked
  // to rest because nothing moves (0 when frames must go on), then 0.
  double TakeRest();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
