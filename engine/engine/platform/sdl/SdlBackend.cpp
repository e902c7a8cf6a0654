#include "engine/platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
constexpr SDL_FingerID kNoFinger = -1;

PointerButton ToButton(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_RIGHT:
      return PointerButton::Secondary;
    case SDL_BUTTON_MIDDLE:
      return PointerButton::Middle;
    default:
      return PointerButton::Primary;
  }
}
}  // namespace

struct SdlBackend::Impl {
  bool offscreen = false;
  bool fullscreen = false;
  bool sdlUp = false, ttfUp = false, imgUp = false;
  // In a window the pads are asked for once the first frame is up.
  bool padsLater = false;
  // Made hidden and shown once its renderer is made: making the GL
  // renderer makes the window again, and a shown window would be mapped
  // and unmapped for nothing. Not in fullscreen, which SDL applies only
  // when the window shows: the first frame would be laid out too small.
  bool showWithRenderer = false;
  // Opening the sound device takes milliseconds the first screen need not
  // wait for: it is opened once the first frame is up, or sooner when a
  // sound is asked for.
  bool audioAsked = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* sdlRenderer = nullptr;
  std::unique_ptr<SdlRenderer> renderer;
  std::unique_ptr<SdlAudio> audio;
  Uint64 start = 0;
  double ticksPerSecond = 1.0;
  // The event Wake pushes; one at a time in the queue however many wakes come.
  Uint32 wakeEvent = static_cast<Uint32>(-1);
  std::atomic<bool> wakeQueued{false};
  // Drawable pixels and pixels per window point (high-DPI screens).
  glm::ivec2 drawable{0, 0};
  glm::vec2 pixelsPerPoint{1.f, 1.f};
  bool mouseHeld = false;
  Uint8 mouseButton = 0;
  SDL_FingerID finger = kNoFinger;
  // Fingers down beside the primary one, with the runtime's ids for them.
  struct ExtraFinger {
    SDL_FingerID finger;
    int id;
  };
  std::vector<ExtraFinger> extraFingers;
  int nextExtraId = 1;
  // A stick pushed past half way counts as one arrow press until it comes back.
  int stickX = 0, stickY = 0;
  bool hasPending = false;
  SDL_Event pending{};
  // Offscreen waits (see WaitOffscreen): Wake signals them as well.
  std::mutex waitMutex;
  std::condition_variable waitCv;
  bool waitSignalled = false;  // guarded by waitMutex

  // SDL's offscreen driver cannot wait for events, so SDL_WaitEventTimeout
  // polls it every millisecond: 3 % of a core on a still screen. Without a
  // window only a wake, a quit or a device change arrives: the wait sleeps
  // on Wake's signal, looking at SDL's queue every slice for the rest.
  bool WaitOffscreen(int ms) {
    using Clock = std::chrono::steady_clock;
    constexpr auto kSlice = std::chrono::milliseconds(20);
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      if (SDL_PollEvent(&pending) == 1) return true;
      const auto now = Clock::now();
      if (now >= until) return false;
      std::unique_lock lock(waitMutex);
      waitCv.wait_until(lock, std::min(until, now + kSlice), [&] { return waitSignalled; });
      waitSignalled = false;
    }
  }
  // The pointer's last place in window points, so a resize (a device turned
  // mid-drag) places it again where it stands on the screen, in the new pixels.
  glm::vec2 lastPoints{0.f};
  glm::ivec2 windowPoints{1, 1};
  double rest = 0.0;

  ~Impl() {
    renderer.reset();
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (window) SDL_DestroyWindow(window);
    audio.reset();
    if (ttfUp) TTF_Quit();
    if (imgUp) IMG_Quit();
    if (sdlUp) SDL_Quit();
  }

  // The SDL renderer; in software, on a window made again without high
  // density, when no accelerated one can be had.
  SDL_Renderer* CreateRenderer(bool vsync, const std::string& title, Uint32 flags,
                               glm::ivec2 size) {
    Uint32 rflags = offscreen ? SDL_RENDERER_SOFTWARE
                              : SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    sdlRenderer = SDL_CreateRenderer(window, -1, rflags);
    if (!sdlRenderer && !offscreen) {
      Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() +
                   "); drawing in software");
      // Software draws into the window's surface, one pixel per window point:
      // a high-density drawable (a browser's canvas at pixel ratio 2 or 3)
      // would show it in its top-left corner while input spans all of it. The
      // window is made again at one pixel per point; the screen scales it.
      if (flags & SDL_WINDOW_ALLOW_HIGHDPI) {
        int w = size.x, h = size.y;
        SDL_GetWindowSize(window, &w, &h);
        SDL_DestroyWindow(window);
        window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                  h, flags & ~SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window)
          throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
      }
      sdlRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!sdlRenderer)
      throw std::runtime_error(std::string("Cannot create a renderer: ") + SDL_GetError());
    if (showWithRenderer) SDL_ShowWindow(window);
    UpdateSizes();
    return sdlRenderer;
  }

  void OpenAudio() {
    if (audioAsked) return;
    audioAsked = true;
    std::string error;
    audio = SdlAudio::Open(error);
    // Without a device the runtime's audio records silently, so time still runs for the game.
    if (!audio) Log::Warning("No audio device (" + error + "); sound runs silent");
  }

  // Pads are a way to play, not a need: without them the game goes on.
  static void OpenPads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
      Log::Info(std::string("No game controllers: ") + SDL_GetError());
  }

  void UpdateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (sdlRenderer)
      SDL_GetRendererOutputSize(sdlRenderer, &drawable.x, &drawable.y);
    else
      SDL_GetWindowSizeInPixels(window, &drawable.x, &drawable.y);
    if (ww > 0 && wh > 0) {
      windowPoints = {ww, wh};
      pixelsPerPoint = {static_cast<float>(drawable.x) / ww, static_cast<float>(drawable.y) / wh};
    }
  }

  // Window points, y down, to pixels from the lower-left.
  glm::vec2 FromWindow(float x, float y) {
    lastPoints = {x, y};
    return {x * pixelsPerPoint.x, static_cast<float>(drawable.y) - y * pixelsPerPoint.y};
  }
  // A finger's 0..1 place on the window as it was when it moved.
  glm::vec2 FromTouch(float nx, float ny) {
    lastPoints = {nx * static_cast<float>(windowPoints.x), ny * static_cast<float>(windowPoints.y)};
    return TouchPixels(nx, ny);
  }
  glm::vec2 TouchPixels(float nx, float ny) const {
    return {nx * static_cast<float>(drawable.x), (1.f - ny) * static_cast<float>(drawable.y)};
  }
  // After a resize the pointer stands where it stood on the window, in the
  // new pixels: a held piece stays under the finger.
  void PlacePointerAgain(PointerState& p) {
    if (!p.present) return;
    MoveTo(p, FromWindow(lastPoints.x, lastPoints.y));
  }

  static void MoveTo(PointerState& p, glm::vec2 pos) {
    p.movedThisFrame = p.movedThisFrame || (p.present && p.position != pos);
    p.position = pos;
    p.present = true;
  }

  void Press(PointerState& p, glm::vec2 pos, PointerButton button) {
    MoveTo(p, pos);
    p.held = true;
    p.pressedThisFrame = true;
    p.button = button;
  }

  void Release(PointerState& p, glm::vec2 pos) {
    MoveTo(p, pos);
    p.held = false;
    p.releasedThisFrame = true;
  }

  PointerState* ExtraFor(Runtime& rt, SDL_FingerID f) {
    for (const ExtraFinger& x : extraFingers)
      if (x.finger == f) return &rt.MutableExtraPointer(x.id);
    return nullptr;
  }

  void ForgetExtra(SDL_FingerID f) {
    std::erase_if(extraFingers, [f](const ExtraFinger& x) { return x.finger == f; });
    if (extraFingers.empty()) nextExtraId = 1;
  }

  static void Navigate(Runtime& rt, SDL_Keycode sym, bool shift) {
    KeyState& keys = rt.MutableKeys();
    switch (sym) {
      case SDLK_LEFT:
        keys.Press(NavKey::Left);
        break;
      case SDLK_RIGHT:
        keys.Press(NavKey::Right);
        break;
      case SDLK_UP:
        keys.Press(NavKey::Up);
        break;
      case SDLK_DOWN:
        keys.Press(NavKey::Down);
        break;
      case SDLK_TAB:
        keys.Press(shift ? NavKey::Previous : NavKey::Next);
        break;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
      case SDLK_SPACE:
        keys.Press(NavKey::Activate);
        break;
      default:
        break;
    }
  }

  static void PadButton(Runtime& rt, Uint8 button) {
    KeyState& keys = rt.MutableKeys();
    switch (button) {
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        keys.Press(NavKey::Left);
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        keys.Press(NavKey::Right);
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_UP:
        keys.Press(NavKey::Up);
        break;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        keys.Press(NavKey::Down);
        break;
      case SDL_CONTROLLER_BUTTON_A:
      case SDL_CONTROLLER_BUTTON_START:
        keys.Press(NavKey::Activate);
        break;
      case SDL_CONTROLLER_BUTTON_B:
      case SDL_CONTROLLER_BUTTON_BACK:
        keys.pressedThisFrame = true;
        keys.backThisFrame = true;
        break;
      default:
        break;
    }
  }

  // -1, 0 or 1 with some give, so a stick resting near the middle says nothing.
  void PadStick(Runtime& rt, Uint8 axis, Sint16 value) {
    constexpr int kPush = 16000, kBack = 8000;
    int* state = axis == SDL_CONTROLLER_AXIS_LEFTX   ? &stickX
                 : axis == SDL_CONTROLLER_AXIS_LEFTY ? &stickY
                                                     : nullptr;
    if (!state) return;
    int dir = value > kPush ? 1 : value < -kPush ? -1 : (std::abs(value) < kBack ? 0 : *state);
    if (dir == *state) return;
    *state = dir;
    if (dir == 0) return;
    KeyState& keys = rt.MutableKeys();
    if (state == &stickX)
      keys.Press(dir > 0 ? NavKey::Right : NavKey::Left);
    else
      keys.Press(dir > 0 ? NavKey::Down : NavKey::Up);  // SDL's y grows downwards
  }

  // A key or pad button going down, or the stick moving: what may press a key.
  static bool IsPress(const SDL_Event& e) {
    return (e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_CONTROLLERBUTTONDOWN ||
           e.type == SDL_CONTROLLERAXISMOTION;
  }

  void SetFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
      return;
    }
    fullscreen = on;
    UpdateSizes();
  }

  void Handle(const SDL_Event& e, Runtime& rt) {
    PointerState& p = rt.MutablePointer();
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING:
        rt.Quit();
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          const std::string path = e.drop.file;
          SDL_free(e.drop.file);
          rt.DropFile(path);
          rt.RequestRedraw();
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        rt.SetFocus(false);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        rt.SetFocus(true);
        rt.RequestRedraw();
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
            UpdateSizes();
            PlacePointerAgain(p);
            rt.RequestRedraw();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            rt.SetFocus(true);
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            rt.SetFocus(false);
            break;
          default:
            break;
        }
        break;
      case SDL_RENDER_DEVICE_RESET:
        renderer->ReleaseTextures();
        rt.RequestRedraw();
        break;
      case SDL_RENDER_TARGETS_RESET:
        rt.RequestRedraw();
        break;
      case SDL_KEYDOWN: {
        const auto& k = e.key.keysym;
        bool enter = k.sym == SDLK_RETURN || k.sym == SDLK_KP_ENTER;
        if (e.key.repeat) break;
        if (k.sym == SDLK_F11 || (enter && (k.mod & KMOD_ALT))) {
          SetFullscreen(!fullscreen);
          rt.RequestRedraw();
          break;
        }
        KeyState& keys = rt.MutableKeys();
        keys.pressedThisFrame = true;
        // Escape, and the back key of phones and browsers.
        if (k.sym == SDLK_ESCAPE || k.sym == SDLK_AC_BACK) keys.backThisFrame = true;
        Navigate(rt, k.sym, (k.mod & KMOD_SHIFT) != 0);
        break;
      }
      case SDL_CONTROLLERDEVICEADDED:
        // Kept open for the run; SDL closes it at quit.
        if (!SDL_GameControllerOpen(e.cdevice.which))
          Log::Warning(std::string("Cannot open a game controller: ") + SDL_GetError());
        break;
      case SDL_CONTROLLERBUTTONDOWN:
        PadButton(rt, e.cbutton.button);
        break;
      case SDL_CONTROLLERAXISMOTION:
        PadStick(rt, e.caxis.axis, e.caxis.value);
        break;
      // Mouse and touch each from their own events; any synthetic copy that
      // still arrives is dropped so one finger stays one pointer.
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || finger != kNoFinger) break;
        MoveTo(p, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || finger != kNoFinger || mouseHeld) break;
        mouseHeld = true;
        mouseButton = e.button.button;
        Press(p, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
              ToButton(e.button.button));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || !mouseHeld || e.button.button != mouseButton)
          break;
        mouseHeld = false;
        Release(p, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
      // The first finger is the primary pointer; each further finger down
      // meanwhile is an extra pointer of its own.
      case SDL_FINGERDOWN:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID || mouseHeld) break;
        if (finger == kNoFinger) {
          finger = e.tfinger.fingerId;
          Press(p, FromTouch(e.tfinger.x, e.tfinger.y), PointerButton::Primary);
        } else if (!ExtraFor(rt, e.tfinger.fingerId)) {
          extraFingers.push_back({e.tfinger.fingerId, nextExtraId++});
          Press(*ExtraFor(rt, e.tfinger.fingerId), TouchPixels(e.tfinger.x, e.tfinger.y),
                PointerButton::Primary);
        }
        break;
      case SDL_FINGERMOTION:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        if (e.tfinger.fingerId == finger)
          MoveTo(p, FromTouch(e.tfinger.x, e.tfinger.y));
        else if (PointerState* x = ExtraFor(rt, e.tfinger.fingerId))
          MoveTo(*x, TouchPixels(e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
        if (e.tfinger.fingerId == finger) {
          finger = kNoFinger;
          Release(p, FromTouch(e.tfinger.x, e.tfinger.y));
        } else if (PointerState* x = ExtraFor(rt, e.tfinger.fingerId)) {
          Release(*x, TouchPixels(e.tfinger.x, e.tfinger.y));
          ForgetExtra(e.tfinger.fingerId);
        }
        break;
      default:
        if (e.type == wakeEvent) wakeQueued.store(false);
        break;
    }
  }
};

std::filesystem::path SdlBackend::BasePath() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::filesystem::path path(base);
  SDL_free(base);
  return path;
}

SdlBackend::SdlBackend(const SdlBackendOptions& options) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  AssetLocator::SetBasePath(BasePath());
  // One finger is one pointer: no mouse made from touches, no touches from the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  m.offscreen = options.offscreen || (driver && std::strcmp(driver, "offscreen") == 0);
  if (options.offscreen)
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  // Offscreen, the window surface is plain memory; SDL would otherwise put
  // it behind a GL context (Mesa's software GL), slower for nothing.
  if (m.offscreen) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::string why = SDL_GetError();
    SDL_Quit();
    if (m.offscreen) throw std::runtime_error("Cannot start the offscreen video driver: " + why);
    throw std::runtime_error("No display to open a window on (" + why +
                             "). To run without a display, start with --offscreen "
                             "(or set SDL_VIDEODRIVER=offscreen).");
  }
  // Without a display SDL falls back to its offscreen driver on its own; a
  // player who asked for a window must hear that there is none.
  const char* used = SDL_GetCurrentVideoDriver();
  if (!m.offscreen && !driver && used &&
      (std::strcmp(used, "offscreen") == 0 || std::strcmp(used, "dummy") == 0)) {
    SDL_Quit();
    throw std::runtime_error(
        "No display to open a window on. To run without a display, start with --offscreen "
        "(or set SDL_VIDEODRIVER=offscreen).");
  }
  m.sdlUp = true;
  m.wakeEvent = SDL_RegisterEvents(1);
  m.start = SDL_GetPerformanceCounter();
  m.ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const bool rendererLater = !m.offscreen && Platform::HasThreads();
  m.showWithRenderer = rendererLater && !options.fullscreen;
  if (m.showWithRenderer) flags |= SDL_WINDOW_HIDDEN;
  glm::ivec2 size = glm::max(options.windowSize, glm::ivec2(1, 1));
  m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              size.x, size.y, flags);
  if (!m.window) throw std::runtime_error(std::string("Cannot open a window: ") + SDL_GetError());
  m.fullscreen = options.fullscreen;

  if (TTF_Init() != 0)
    throw std::runtime_error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
  m.ttfUp = true;
  IMG_Init(IMG_INIT_PNG);  // SVG needs no init; a missing PNG codec shows up when decoding
  m.imgUp = true;
  if (!rendererLater) {
    Impl::OpenPads();
    m.renderer =
        std::make_unique<SdlRenderer>(m.CreateRenderer(options.vsync, options.title, flags, size));
  } else {
    m.padsLater = true;
    // A window's renderer is GL, which takes longer to start than the
    // first frame's pictures take to rasterise: it is made as that frame
    // ends, beside them.
    m.renderer = std::make_unique<SdlRenderer>(
        m.window, [&m, vsync = options.vsync, title = options.title, flags, size] {
          return m.CreateRenderer(vsync, title, flags, size);
        });
  }
  m.UpdateSizes();
}

SdlBackend::~SdlBackend() = default;

void SdlBackend::PumpEvents(Runtime& runtime) {
  Impl& m = *impl_;
  // Those plugged in already come as added.
  if (m.padsLater && m.renderer->FramesDrawn() > 0) {
    m.padsLater = false;
    Impl::OpenPads();
  }
  if (!m.audioAsked && m.renderer->FramesDrawn() > 0) m.OpenAudio();
  if (m.hasPending) {
    m.hasPending = false;
    m.Handle(m.pending, runtime);
  }
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // One press a frame: a second key (Tab Tab typed fast, a switch's quick
    // presses) would fold into the first; it waits for the next frame.
    if (m.IsPress(e) && runtime.Keys().pressedThisFrame) {
      m.pending = e;
      m.hasPending = true;
      runtime.RequestRedraw();
      return;
    }
    m.Handle(e, runtime);
  }
}

void SdlBackend::WaitEvents(double timeoutSeconds) {
  Impl& m = *impl_;
  if (Platform::HostPacesFrames()) {
    // Only the long wait of a still screen rests; shorter ones are the pacing
    // the browser's animation frames already do.
    m.rest = timeoutSeconds > Runtime::kFrameInterval && !m.hasPending ? timeoutSeconds : 0.0;
    return;
  }
  if (m.hasPending) return;
  // Rounded up: a wake asked for a time must not come before it.
  int ms = static_cast<int>(std::ceil(std::clamp(timeoutSeconds * 1000.0, 0.0, 60000.0)));
  m.hasPending = m.offscreen ? m.WaitOffscreen(ms) : SDL_WaitEventTimeout(&m.pending, ms) == 1;
}

void SdlBackend::Wake() {
  Impl& m = *impl_;
  if (m.wakeEvent == static_cast<Uint32>(-1) || m.wakeQueued.exchange(true)) return;
  SDL_Event e{};
  e.type = m.wakeEvent;
  // SDL's queue is safe from any thread.
  if (SDL_PushEvent(&e) != 1) {
    m.wakeQueued.store(false);
    return;
  }
  if (m.offscreen) {
    {
      std::lock_guard lock(m.waitMutex);
      m.waitSignalled = true;
    }
    m.waitCv.notify_one();
  }
}

double SdlBackend::TakeRest() {
  const double rest = impl_->rest;
  impl_->rest = 0.0;
  return rest;
}

glm::ivec2 SdlBackend::ScreenSize() const { return impl_->drawable; }

double SdlBackend::Now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - impl_->start) / impl_->ticksPerSecond;
}

Renderer* SdlBackend::GetRenderer() { return impl_->renderer.get(); }
SdlRenderer& SdlBackend::GetSdlRenderer() { return *impl_->renderer; }

AudioDevice* SdlBackend::GetAudio() {
  impl_->OpenAudio();
  return impl_->audio.get();
}

bool SdlBackend::IsOffscreen() const { return impl_->offscreen; }
bool SdlBackend::IsFullscreen() const { return impl_->fullscreen; }
void SdlBackend::SetFullscreen(bool fullscreen) { impl_->SetFullscreen(fullscreen); }
bool SdlBackend::HasAudioDevice() const {
  impl_->OpenAudio();
  return impl_->audio != nullptr;
}

std::vector<std::string> SdlBackend::PreferredLanguages() const {
  std::vector<std::string> out;
  SDL_Locale* locales = SDL_GetPreferredLocales();
  if (!locales) return out;
  for (const SDL_Locale* l = locales; l->language; ++l)
    out.push_back(std::string(l->language) + (l->country ? "_" + std::string(l->country) : ""));
  SDL_free(locales);
  return out;
}

}  // namespace engine
