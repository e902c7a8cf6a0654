#pragma once
// The pointer as the frame sees it: mouse or the first touch, pixels from the
// lower-left; and the keys.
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
};

// Keys as the frame sees them: only what the game acts on.
struct KeyState {
  bool pressedThisFrame = false;  // any key went down
  bool backThisFrame = false;     // Escape, or a phone's or browser's back key
};

}  // namespace engine
