/*
 * Builds motion and left-button events from lower-left positions, flipping y for SDL and
 * remembering between calls whether the button is held.
 */
#include "engine/platform/sdl/SyntheticMouse.h"

#include <SDL2/SDL.h>

namespace engine {

void SyntheticMouse::Move(glm::vec2 p) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = static_cast<int>(p.x);
  // With a height of 600, y 0 becomes row 599.
  e.motion.y = height_ - 1 - static_cast<int>(p.y);  // SDL counts from the top
  // Between Down and Up a motion carries the left button, as in a drag.
  e.motion.state = held_ ? SDL_BUTTON_LMASK : 0;
  SDL_PushEvent(&e);
}

void SyntheticMouse::Down(glm::vec2 p) { Button(p, true); }
void SyntheticMouse::Up(glm::vec2 p) { Button(p, false); }

void SyntheticMouse::Button(glm::vec2 p, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.x = static_cast<int>(p.x);
  e.button.y = height_ - 1 - static_cast<int>(p.y);
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  held_ = down;
  SDL_PushEvent(&e);
}

}  // namespace engine
