#include "BrowserHistory.h"

#include <emscripten.h>

#include "engine/runtime/Runtime.h"
#include "game/BackKeyNavigation.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/MainSelecaoState.h"
#include "game/OverlayInstrucoesState.h"

namespace dino {
namespace {

EM_JS(void, ReportLevel, (int level), {
  if (Module.onScreenLevel) Module.onScreenLevel(level);
});

engine::Runtime* g_runtime = nullptr;
int g_reported = 0;
// Looked up, never made: MainController::Instance() would create one in the
// intro, where the main scene's is not loaded yet.
engine::Ref<MainController> g_main;

MainController* Main() {
  if (!g_main && g_runtime) g_main = g_runtime->FindFirst<MainController>();
  return g_main.Get();
}

template <class T>
bool IsCurrent(StateMachine* machine) {
  return machine && dynamic_cast<T*>(machine->CurrentState()) != nullptr;
}

}  // namespace

int BrowserHistory::Level() {
  MainController* c = Main();
  if (!c) return 0;
  int level = 0;
  if (IsCurrent<MainGameState>(c->mainStates.Get()))
    level = 2;
  else if (IsCurrent<MainSelecaoState>(c->mainStates.Get()))
    level = 1;
  FloatingMenuController* menu = c->floatingMenu.Get();
  if (IsCurrent<OverlayInstrucoesState>(c->overlayStates.Get()) || (menu && menu->Open())) ++level;
  return level;
}

void BrowserHistory::Attach(engine::Runtime& runtime) {
  g_runtime = &runtime;
  // After the frame's moments and tweens, so a screen change of this frame counts.
  runtime.AddStage(engine::FrameStage::Layout, [] {
    const int level = Level();
    if (level == g_reported) return;
    g_reported = level;
    ReportLevel(level);
  });
}

}  // namespace dino

// One back step from the page (its popstate); the level afterwards, or -1
// when there was nothing to go back from (the start screen).
extern "C" EMSCRIPTEN_KEEPALIVE int dino_back() {
  const bool stepped = dino::Main() && dino::BackKeyNavigation::Back();
  if (dino::g_runtime) dino::g_runtime->Wake();
  const int level = dino::BrowserHistory::Level();
  dino::g_reported = level;
  return stepped ? level : -1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int dino_screen_level() { return dino::BrowserHistory::Level(); }
