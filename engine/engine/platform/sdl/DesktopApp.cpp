/*
 * Runs the engine in an SDL window or offscreen, with settings filled in from the command line.
 * The constructor builds the backend, then the runtime on top of it, and hooks two frame stages
 * that share state. The Render stage notes whether a redraw was requested and how many frames had
 * been drawn; the next PointerDispatch stage compares that count to decide whether it must draw a
 * blank frame itself. The same hook takes the screenshot and quits, and Run turns a failed write
 * into exit code 1.
 */
#include "engine/platform/sdl/DesktopApp.h"

#include <CLI/CLI.hpp>

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/platform/sdl/HostLoop.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

DesktopApp::DesktopApp(DesktopOptions options) : options_(std::move(options)) {
  backend_ = std::make_unique<SdlBackend>(options_.window);
  // GPU renderers lose the back buffer at present: keep frames for the screenshot.
  if (!options_.screenshotPath.empty()) backend_->GetSdlRenderer().SetCaptureFrames(true);
  runtime_ = std::make_unique<Runtime>(backend_.get());
  runtime_->AddStage(FrameStage::PointerDispatch, [this] { AtFrameStart(); });
  runtime_->AddStage(FrameStage::Render, [this] {
    redrawWanted_ = runtime_->RedrawRequested();
    framesAtRender_ = backend_->GetSdlRenderer().FramesDrawn();
  });
}

DesktopApp::~DesktopApp() {
  // The runtime holds a raw pointer to the backend, so it must go first.
  runtime_.reset();
  backend_.reset();
}

void DesktopApp::AddOptions(CLI::App& app, DesktopOptions& o) {
  app.add_flag("--fullscreen", o.window.fullscreen,
               "Start in fullscreen (F11 or Alt+Enter toggles)");
  app.add_option_function<std::vector<int>>(
         "--window",
         [&o](const std::vector<int>& v) {
           // Indexing is safe because expected(2) rejects other counts; `o` is captured by
           // reference and must outlive parsing.
           o.window.windowSize = {v[0], v[1]};
         },
         "Window size in points: --window 1280 720")
      ->expected(2)
      ->check(CLI::PositiveNumber);
  app.add_flag("--offscreen", o.window.offscreen, "Run without a display (software rendering)");
  app.add_option("--screenshot", o.screenshotPath, "Write a PNG of the screen, then quit");
  app.add_option("--screenshot-after", o.screenshotAfter, "Seconds before the screenshot")
      ->check(CLI::NonNegativeNumber);
}

void DesktopApp::AtFrameStart() {
  SdlRenderer& r = backend_->GetSdlRenderer();
  // Without a drawing module nobody clears the redraw request and the loop
  // would never idle: draw the clear colour for it.
  if (redrawWanted_ && r.FramesDrawn() == framesAtRender_) {
    redrawWanted_ = false;
    r.Begin(options_.clear);
    r.End();
    runtime_->ClearRedraw();
  }
  if (!options_.screenshotPath.empty() && runtime_->Time() >= options_.screenshotAfter &&
      r.FramesDrawn() > 0) {
    if (r.Screenshot(options_.screenshotPath))
      Log::Info("Screenshot written to " + options_.screenshotPath);
    else
      screenshotFailed_ = true;
    // An empty path disarms this branch, so the screenshot is attempted once even if more frames
    // run.
    options_.screenshotPath.clear();
    runtime_->Quit();
  }
}

int DesktopApp::Run() {
  HandFramesToHost(*runtime_, *backend_);
  runtime_->Run();
  return screenshotFailed_ ? 1 : 0;
}

}  // namespace engine
