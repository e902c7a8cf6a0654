#pragma once
// Runs the host on a desktop: an SDL backend, a runtime and the real loop,
// with the options a player or a test script sets on the command line.
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace CLI {
class App;
}

namespace engine {

class Runtime;

struct DesktopOptions {
  SdlBackendOptions window;
  // Write a PNG of the screen once this many seconds have run, then quit.
  std::string screenshotPath;
  double screenshotAfter = 1.0;
  // Colour of frames nobody else draws.
  Color clear = Color::Black();
};

class DesktopApp {
 public:
  // Throws std::runtime_error when no window can be opened.
  explicit DesktopApp(DesktopOptions options = {});
  ~DesktopApp();

  // --fullscreen, --window WxH, --offscreen, --screenshot PATH, --screenshot-after S.
  static void AddOptions(CLI::App& app, DesktopOptions& options);

  Runtime& GetRuntime() { return *runtime_; }
  SdlBackend& Backend() { return *backend_; }

  // The real loop until quit; 0, or 1 when the screenshot could not be written.
  int Run();

 private:
  void AtFrameStart();

  DesktopOptions options_;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<Runtime> runtime_;
  bool redrawWanted_ = false;
  uint64_t framesAtRender_ = 0;
  bool screenshotFailed_ = false;
};

}  // namespace engine
