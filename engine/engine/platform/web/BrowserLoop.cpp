#include "engine/platform/web/BrowserLoop.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdint>

#include "engine/platform/sdl/HostLoop.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/runtime/Runtime.h"

namespace engine {
namespace {

struct LoopState {
  Runtime* runtime = nullptr;
  SdlBackend* backend = nullptr;
  bool resting = false;
  bool drawn = false;
  // Tells the timer of the current rest from those of earlier ones.
  intptr_t rest = 0;
};

LoopState g_loop;

void WakeUp() {
  if (!g_loop.resting) return;
  g_loop.resting = false;
  emscripten_resume_main_loop();
}

// SDL calls this as each event is queued, while the loop may be resting.
// Polling queues a sentinel of its own in every turn: not an event to wake for.
int OnEvent(void*, SDL_Event* e) {
  if (e->type == SDL_POLLSENTINEL) return 0;
  WakeUp();
  return 0;
}

void Rest(double seconds);

// One turn of the runtime; false once it asked to quit.
bool Turn() {
  g_loop.runtime->Tick();
  if (!g_loop.drawn) {
    // The page takes its loading screen away.
    g_loop.drawn = true;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (!g_loop.runtime->QuitRequested()) return true;
  emscripten_cancel_main_loop();
  return false;
}

// The slow tick of a still screen runs its turn here, without asking the
// browser for an animation frame; only a turn that moves again resumes them.
void OnTimer(void* arg) {
  if (!g_loop.resting || reinterpret_cast<intptr_t>(arg) != g_loop.rest) return;
  if (!Turn()) return;
  const double rest = g_loop.backend->TakeRest();
  if (rest > 0.0)
    Rest(rest);
  else
    WakeUp();
}

void Rest(double seconds) {
  g_loop.resting = true;
  ++g_loop.rest;
  emscripten_async_call(&OnTimer, reinterpret_cast<void*>(g_loop.rest),
                        static_cast<int>(seconds * 1000.0));
}

void Frame() {
  if (!Turn()) return;
  const double rest = g_loop.backend->TakeRest();
  if (rest > 0.0 && !g_loop.resting) {
    emscripten_pause_main_loop();
    Rest(rest);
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

void HandFramesToHost(Runtime& runtime, SdlBackend& backend) { BrowserLoop::Run(runtime, backend); }

}  // namespace engine
