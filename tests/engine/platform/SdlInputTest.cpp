/*
 * Pushes made-up SDL events into the real queue and checks what the runtime makes of them. A frame
 * reads the queue through the backend, and a callback in the pointer dispatch stage copies the
 * pointer and key state, which is what the tests look at. SDL measures from the upper left while
 * the runtime measures from the lower left, so expected heights are window height minus SDL's y.
 * Other tests cover waiting and waking, starting without a display, dropped files and a virtual
 * game controller.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/core/SceneSystem.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/runtime/Runtime.h"

using namespace engine;

namespace {

// The expected positions in this file are worked out from this 800 x 600 size.
SdlBackendOptions Offscreen() {
  SdlBackendOptions o;
  o.offscreen = true;
  o.windowSize = {800, 600};
  return o;
}

// An offscreen window, a runtime, and the pointer as each frame's dispatch saw it.
class SdlInputTest : public ::testing::Test {
 protected:
  SdlInputTest() : backend(Offscreen()), rt(&backend) {
    rt.Scenes().CreateScene("Test", 0);
    // The state is copied during the frame, at the stage where it is dispatched, because the "this
    // frame" flags hold for a single frame.
    rt.AddStage(FrameStage::PointerDispatch, [this] {
      seen = rt.Pointer();
      seenKeys = rt.Keys();
    });
    // Creating the window queues events of its own; they are thrown away so that a test sees only
    // what it pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Runs one frame and returns the pointer as its dispatch stage saw it. The keys of the same
  // frame are left in seenKeys.
  PointerState Frame() {
    rt.Step(0.016f);
    return seen;
  }

  // Declared before the runtime, which is given a pointer to it: members are built in this order
  // and destroyed in reverse, so the backend outlives the runtime.
  SdlBackend backend;
  Runtime rt;
  PointerState seen;
  KeyState seenKeys;
};

// SDL_PushEvent gives 1 when the event was queued, 0 when a filter dropped it and a negative
// number on error. The assertion leaves only this helper, not the test that called it.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Motion events ignore the button argument. Passing SDL_TOUCH_MOUSEID as which marks the event as
// one SDL made from a touch.
void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  Push(e);
}

// Finger positions are fractions of the window from 0 to 1, measured from the upper left.
void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  Push(e);
}

void Window(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  Push(e);
}

}  // namespace

TEST_F(SdlInputTest, MouseGivesPixelsFromTheLowerLeft) {
  Mouse(SDL_MOUSEMOTION, 100, 150);
  // SDL's y of 150 on a window 600 high becomes 600 - 150 = 450.
  PointerState p = Frame();
  EXPECT_EQ(p.position, glm::vec2(100, 450));
  EXPECT_TRUE(p.present);
  EXPECT_FALSE(p.held);

  Mouse(SDL_MOUSEBUTTONDOWN, 120, 0, SDL_BUTTON_RIGHT);
  p = Frame();
  EXPECT_EQ(p.position, glm::vec2(120, 600));
  // The press came at a new place without a motion event before it, and that still counts as a
  // move.
  EXPECT_TRUE(p.held && p.pressedThisFrame && p.movedThisFrame);
  EXPECT_EQ(p.button, PointerButton::Secondary);

  Mouse(SDL_MOUSEMOTION, 130, 590);
  p = Frame();
  EXPECT_TRUE(p.held && !p.pressedThisFrame && p.movedThisFrame);
  EXPECT_EQ(p.position, glm::vec2(130, 10));

  // The pointer stays held until the button that pressed it is let go; another button's release
  // changes nothing.
  Mouse(SDL_MOUSEBUTTONUP, 130, 590, SDL_BUTTON_LEFT);  // not the button that pressed
  EXPECT_TRUE(Frame().held);
  Mouse(SDL_MOUSEBUTTONUP, 130, 590, SDL_BUTTON_RIGHT);
  p = Frame();
  EXPECT_TRUE(!p.held && p.releasedThisFrame);
  EXPECT_FALSE(Frame().releasedThisFrame);  // flags last one frame
}

TEST_F(SdlInputTest, OneFingerIsOnePointer) {
  Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
  // What SDL would make from that touch if its synthesis were on: dropped.
  Mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
  Mouse(SDL_MOUSEMOTION, 5, 5, 0, SDL_TOUCH_MOUSEID);
  PointerState p = Frame();
  // A quarter of 800 is 200, and a quarter of 600 down from the top is 450. The synthesized mouse
  // events at (5, 5) left no trace.
  EXPECT_EQ(p.position, glm::vec2(200, 450));
  EXPECT_TRUE(p.held && p.pressedThisFrame);
  EXPECT_EQ(p.button, PointerButton::Primary);

  // A second finger and the real mouse are ignored while the first is down.
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  Finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f);
  Mouse(SDL_MOUSEMOTION, 700, 10);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  p = Frame();
  // Only finger 7 counts: half of each side is (400, 300), with nothing taken from finger 8 or the
  // mouse at (700, 10).
  EXPECT_EQ(p.position, glm::vec2(400, 300));
  EXPECT_FALSE(p.pressedThisFrame);
  // Lifting the ignored finger must not release the pointer that the first one holds.
  Finger(SDL_FINGERUP, 8, 0.8f, 0.8f);
  EXPECT_TRUE(Frame().held);

  Finger(SDL_FINGERUP, 7, 1.f, 0.f);
  p = Frame();
  EXPECT_TRUE(!p.held && p.releasedThisFrame);
  // The lift carries a position of its own, the upper right corner, and the pointer moves there in
  // the frame of the release.
  EXPECT_EQ(p.position, glm::vec2(800, 600));

  // Once lifted, the next finger (the old second one's id too) takes over.
  Finger(SDL_FINGERDOWN, 8, 0.f, 1.f);
  p = Frame();
  EXPECT_TRUE(p.held && p.pressedThisFrame);
  EXPECT_EQ(p.position, glm::vec2(0, 0));
}

TEST_F(SdlInputTest, WindowEventsReachTheRuntime) {
  // The first frame may ask for a redraw itself, so the request is cleared to make sure the next
  // one comes from the exposed event.
  rt.Step(0.016f);
  rt.ClearRedraw();
  Window(SDL_WINDOWEVENT_EXPOSED);
  rt.Step(0.016f);
  EXPECT_TRUE(rt.RedrawRequested());

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  rt.Step(0.016f);
  EXPECT_FALSE(rt.HasFocus());
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  rt.Step(0.016f);
  EXPECT_TRUE(rt.HasFocus());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  Push(key);
  rt.Step(0.016f);
  EXPECT_TRUE(backend.IsFullscreen());
  // Alt with Return toggles full screen just as F11 does, so this second toggle brings the window
  // back.
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LALT;
  Push(key);
  rt.Step(0.016f);
  EXPECT_FALSE(backend.IsFullscreen());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  rt.Step(0.016f);
  EXPECT_TRUE(rt.QuitRequested());
}

TEST_F(SdlInputTest, AResizeKeepsAHeldPointerWhereItIsOnTheWindow) {
  // The fixture's window is looked up by SDL's id, which is expected to be 1; the test stops if
  // there is none.
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 150);
  EXPECT_EQ(Frame().position, glm::vec2(100, 450));
  // Taller by 350 with the button still held and no motion since.
  SDL_SetWindowSize(window, 800, 950);
  Window(SDL_WINDOWEVENT_SIZE_CHANGED);
  PointerState p = Frame();
  ASSERT_EQ(backend.ScreenSize(), glm::ivec2(800, 950));
  // The pointer is still 150 below the top edge, so its height from the bottom is now 950 - 150 =
  // 800.
  EXPECT_EQ(p.position, glm::vec2(100, 800));
  EXPECT_TRUE(p.held);
  SDL_SetWindowSize(window, 800, 600);
  Window(SDL_WINDOWEVENT_SIZE_CHANGED);
  EXPECT_EQ(Frame().position, glm::vec2(100, 450));
}

TEST_F(SdlInputTest, ATurnKeepsAHeldFingerWhereItIsOnTheWindowNotAtTheSameFraction) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Finger(SDL_FINGERDOWN, 3, 0.125f, 0.25f);  // 100, 150 on the 800 x 600 window
  EXPECT_EQ(Frame().position, glm::vec2(100, 450));
  SDL_SetWindowSize(window, 600, 800);
  Window(SDL_WINDOWEVENT_SIZE_CHANGED);
  PointerState p = Frame();
  // The finger stays at pixel (100, 150) from the upper left, so the height is 800 - 150 = 650.
  // Applying the old fractions to the new size would give (75, 600) instead.
  EXPECT_EQ(p.position, glm::vec2(100, 650));
  EXPECT_TRUE(p.held);
  SDL_SetWindowSize(window, 800, 600);
}

TEST_F(SdlInputTest, EscapeAndTheBackKeyAreBackAnyKeyIsAKey) {
  struct Case {
    SDL_Keycode sym;
    bool back;
  };
  for (Case c : {Case{SDLK_ESCAPE, true}, Case{SDLK_AC_BACK, true}, Case{SDLK_SPACE, false}}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = c.sym;
    Push(key);
    Frame();
    // A key without a meaning of its own, such as space here, still counts as a press.
    EXPECT_TRUE(seenKeys.pressedThisFrame) << c.sym;
    EXPECT_EQ(seenKeys.backThisFrame, c.back) << c.sym;
    key.key.repeat = 1;  // held down: no new press
    Push(key);
    Frame();
    EXPECT_FALSE(seenKeys.pressedThisFrame || seenKeys.backThisFrame) << c.sym;
  }
}

// Keys typed faster than frames (xdotool, a switch interface) each get a frame
// of their own; in one frame a second Tab would be lost.
TEST_F(SdlInputTest, KeysPressedInOneFrameCountOneAFrame) {
  for (SDL_Keycode sym : {SDLK_TAB, SDLK_TAB, SDLK_RETURN}) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = sym;
    Push(key);
  }
  // Queued behind the three keys, so it shows that holding keys back for later frames does not
  // lose the events after them.
  Mouse(SDL_MOUSEMOTION, 10, 10);
  std::vector<unsigned> frames;
  // Three keys need three frames; the fourth shows that nothing is pressed once they are used up.
  for (int i = 0; i < 4; ++i) {
    Frame();
    frames.push_back(seenKeys.navigation);
  }
  // Navigation is a set of bits, one for each NavKey, placed by the key's number.
  const unsigned next = 1u << static_cast<unsigned>(NavKey::Next);
  const unsigned activate = 1u << static_cast<unsigned>(NavKey::Activate);
  EXPECT_EQ(frames, (std::vector<unsigned>{next, next, activate, 0u}));
  EXPECT_EQ(seen.position, glm::vec2(10, 590)) << "what came after the keys arrives too";
}

TEST_F(SdlInputTest, WaitKeepsTheEventItWokeFor) {
  backend.WaitEvents(0.001);  // nothing pending: returns after the timeout
  Mouse(SDL_MOUSEBUTTONDOWN, 10, 20);
  backend.WaitEvents(5.0);
  backend.WaitEvents(5.0);  // still pending: does not block
  PointerState p = Frame();
  // The press is still new to this frame, so waiting only looked at the queue and took nothing
  // from it.
  EXPECT_TRUE(p.pressedThisFrame);
  EXPECT_EQ(p.position, glm::vec2(10, 580));
}

TEST_F(SdlInputTest, WakeFromAnotherThreadEndsTheWaitAndIsNoInput) {
  const auto start = std::chrono::steady_clock::now();
  // The short sleep lets the main thread reach its wait first, so the wake has to end a wait
  // already in progress.
  std::thread waker([this] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    backend.Wake();
    backend.Wake();  // coalesced with the first
  });
  backend.WaitEvents(30.0);
  waker.join();
  // Half of the 30 s timeout: only a wake can end the wait this early, even on a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
  const PointerState p = Frame();
  // A wake is an event in the queue, but it must not look like a pointer, a press or a request to
  // quit.
  EXPECT_FALSE(p.pressedThisFrame || p.movedThisFrame || p.present);
  EXPECT_FALSE(rt.QuitRequested());
  // The coalesced wakes left nothing behind to cut the next wait short.
  backend.Wake();
  Frame();
  // With no buffer and SDL_PEEKEVENT this only counts what is queued. The frame must have used up
  // the wake, or the next wait would return at once.
  EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
}

TEST(SdlBackendStartTest, WithoutADisplaySaysHowToRunOffscreen) {
  // An optional tells a variable that was unset from one that was set but empty, so each can be
  // restored exactly.
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* n : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = std::getenv(n);
    // The value is copied before the variable is unset, since getenv's pointer may not survive the
    // change.
    saved.push_back({n, v ? std::optional<std::string>(v) : std::nullopt});
    ::unsetenv(n);
  }
  ::setenv("SDL_VIDEODRIVER", "x11,wayland", 1);
  std::string message;
  try {
    // Both named drivers need a display and neither display variable is set, so starting has to
    // fail.
    SdlBackend backend;
  } catch (const std::runtime_error& e) {
    message = e.what();
  }
  // Put back before the checks, because later tests in this process start SDL with the same
  // environment.
  for (auto& s : saved) {
    if (s.value)
      ::setenv(s.name, s.value->c_str(), 1);
    else
      ::unsetenv(s.name);
  }
  EXPECT_NE(message.find("--offscreen"), std::string::npos) << message;
  EXPECT_NE(message.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << message;
}

namespace {

// A file dropped on the window reaches the runtime's listeners with its path,
// once, in the frame that reads it.
TEST_F(SdlInputTest, ADroppedFileReachesTheRuntimeWithItsPath) {
  std::vector<std::string> dropped;
  rt.onFileDropped.Add([&](std::string path) { dropped.push_back(path); });
  SDL_Event e{};
  e.type = SDL_DROPFILE;
  // SDL hands the receiver ownership of a dropped path, to be freed with SDL_free, so it must come
  // from SDL's allocator and not be a literal.
  e.drop.file = SDL_strdup("/home/family/drawing of a house.png");
  Push(e);
  // The first frame delivers the path, and the second would expose a repeated delivery.
  Frame();
  Frame();
  ASSERT_EQ(dropped.size(), 1u);
  EXPECT_EQ(dropped[0], "/home/family/drawing of a house.png");
}

}  // namespace

namespace {

// A game controller as SDL's virtual joystick presents one: the real backend
// opens it when it comes, and reads its buttons and stick.
class SdlPadTest : public SdlInputTest {
 protected:
  void SetUp() override {
    // The offscreen window never has the focus SDL wants before it passes pad input on.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    device_ = SDL_JoystickAttachVirtualEx(&desc);
    // Skipping here also skips the test body, but TearDown() still runs; the starting values of
    // device_ and joystick_ tell it what there is to undo.
    if (device_ < 0) GTEST_SKIP() << "no virtual joysticks here: " << SDL_GetError();
    // The test needs a handle of its own to set the virtual pad's buttons and axes.
    joystick_ = SDL_JoystickOpen(device_);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    Frame();  // the pad arrives; the backend opens it as a controller
    // SDL finds a controller by this id only if it has been opened, and the test opened the pad
    // only as a joystick.
    ASSERT_EQ(SDL_GameControllerFromInstanceID(SDL_JoystickInstanceID(joystick_)) != nullptr, true)
        << "the backend did not open the pad";
  }
  void TearDown() override {
    // The handle is closed before the device behind it is detached.
    if (joystick_) SDL_JoystickClose(joystick_);
    if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
  }
  // What one frame saw after the pad's state changed.
  KeyState After(const std::function<void()>& change) {
    // SDL passes on the new state when it next updates its joysticks, so the change comes first
    // and the frame after it reads the result.
    change();
    Frame();
    return seenKeys;
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(joystick_, a, v); }

  int device_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

// The bit a NavKey has in KeyState::navigation.
unsigned Bit(NavKey k) { return 1u << static_cast<unsigned>(k); }

TEST_F(SdlPadTest, ButtonsAndTheDpadDoWhatTheKeysDo) {
  struct Case {
    SDL_GameControllerButton button;
    unsigned navigation;
    bool back;
  };
  // The buttons for back set no navigation bit, and the others set exactly one.
  for (Case c :
       {Case{SDL_CONTROLLER_BUTTON_A, Bit(NavKey::Activate), false},
        Case{SDL_CONTROLLER_BUTTON_START, Bit(NavKey::Activate), false},
        Case{SDL_CONTROLLER_BUTTON_B, 0u, true}, Case{SDL_CONTROLLER_BUTTON_BACK, 0u, true},
        Case{SDL_CONTROLLER_BUTTON_DPAD_LEFT, Bit(NavKey::Left), false},
        Case{SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Bit(NavKey::Right), false},
        Case{SDL_CONTROLLER_BUTTON_DPAD_UP, Bit(NavKey::Up), false},
        Case{SDL_CONTROLLER_BUTTON_DPAD_DOWN, Bit(NavKey::Down), false}}) {
    KeyState k = After([&] { Button(c.button, true); });
    EXPECT_TRUE(k.pressedThisFrame) << c.button;
    EXPECT_EQ(k.navigation, c.navigation) << c.button;
    EXPECT_EQ(k.backThisFrame, c.back) << c.button;
    k = After([&] { Button(c.button, false); });
    EXPECT_FALSE(k.pressedThisFrame) << c.button << ": letting go presses nothing";
  }
}

// Each call runs one frame, so a 0 means that no new arrow was pressed in it, not that the stick
// is centred. Pushing further to 32000 or easing off to 12000 adds nothing; after a return to 0
// the next push counts again. Axis values run from -32768 to 32767.
TEST_F(SdlPadTest, TheStickPushedIsOneArrowUntilItComesBack) {
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 30000); }).navigation, Bit(NavKey::Right));
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 32000); }).navigation, 0u) << "held over";
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000); }).navigation, 0u)
      << "not back yet";
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }).navigation, 0u);
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000); }).navigation, Bit(NavKey::Left));
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }).navigation, 0u);
  // SDL's stick y grows downwards.
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000); }).navigation, Bit(NavKey::Down));
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTY, 0); }).navigation, 0u);
  // Negative y is a push upwards, the reverse of the pointer's coordinates in this file.
  EXPECT_EQ(After([&] { Axis(SDL_CONTROLLER_AXIS_LEFTY, -30000); }).navigation, Bit(NavKey::Up));
}

}  // namespace
