#pragma once
// The pointers as the frame sees them: the mouse or the first finger, and any
// further fingers, pixels from the lower-left; and the keys.
#include <glm/glm.hpp>

namespace engine {

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };

struct PointerState {
  glm::vec2 position{0.f};
  bool held = false;  // a button or finger is down
  bool pressedThisFrame = false;
  bool releasedThisFrame = false;
  bool movedThisFrame = false;
  bool present = false;  // a pointer has been seen at all
  PointerButton button = PointerButton::Primary;
  // 0 for the primary pointer; further fingers count up from 1.
  int id = 0;
};

// What the keyboard and a gamepad ask for: arrows (or a d-pad or stick),
// Tab and Shift+Tab, Enter or Space (or a pad's main button). A switch
// interface presents itself as Space or Enter.
enum class NavKey : unsigned { Left, Right, Up, Down, Next, Previous, Activate };

// Keys as the frame sees them: only what the game acts on.
struct KeyState {
  bool pressedThisFrame = false;  // any key went down
  bool backThisFrame = false;     // Escape, or a phone's or browser's back key
  unsigned navigation = 0;        // NavKey bits pressed this frame

  void Press(NavKey k) {
    pressedThisFrame = true;
    navigation |= 1u << static_cast<unsigned>(k);
  }
  bool Pressed(NavKey k) const { return (navigation >> static_cast<unsigned>(k)) & 1u; }
};

}  // namespace engine
