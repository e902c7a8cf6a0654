/*
 * Turns a key name into a down event and then an up event on SDL's queue, both carrying the same
 * keycode and scancode.
 */
#include "engine/platform/sdl/SyntheticKeys.h"

#include <SDL2/SDL.h>

#include <initializer_list>

namespace engine {

void SyntheticKeys::Press(const char* name) {
  SDL_Keycode key = SDL_GetKeyFromName(name);
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
  }
}

}  // namespace engine
