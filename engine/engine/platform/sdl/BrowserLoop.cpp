#include "engine/platform/sdl/BrowserLoop.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten.h>

#include "engine/core/Runtime.h"
#include "engine/platform/sdl/SdlBackend.h"

namespace engine {
namespace {

struct LoopState {
  Runtime* runtime = nullptr;
  SdlBackend* backend = nullptr;
  bool resting = false;
  bool drawn = false;
};

LoopState g_loop;

void WakeUp() {
  if (!g_loop.resting) return;
  g_loop.resting = false;
  emscripten_resume_main_loop();
}

// SDL calls this as each event is queued, while the loop may be resting.
int OnEvent(void*, SDL_Event*) {
  WakeUp();
  return 0;
}

void OnTimer(void*) { WakeUp(); }

void Frame() {
  g_loop.runtime->Tick();
  if (!g_loop.drawn) {
    // The page takes its loading screen away.
    g_loop.drawn = true;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (g_loop.runtime->QuitRequested()) {
    emscripten_cancel_main_loop();
    return;
  }
  const double rest = g_loop.backend->TakeRest();
  if (rest > 0.0 && !g_loop.resting) {
    g_loop.resting = true;
    emscripten_pause_main_loop();
    emscripten_async_call(&OnTimer, nullptr, static_cast<int>(rest * 1000.0));
  }
}

}  // namespace

void BrowserLoop::Run(Runtime& runtime, SdlBackend& backend) {
  g_loop.runtime = &runtime;
  g_loop.backend = &backend;
  SDL_AddEventWatch(&OnEvent, nullptr);
  // 0 frames per second: the browser's animation frames pace the loop.
  emscripten_set_main_loop(&Frame, 0, /*simulate_infinite_loop=*/1);
}

}  // namespace engine
#else
namespace engine {
void BrowserLoop::Run(Runtime&, SdlBackend&) {}
}  // namespace engine
#endif
