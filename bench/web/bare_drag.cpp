// The drag baseline of the browser benchmark: SDL2 alone, built the same way
// as the game, drawing the round's pictures (background, outline, ten
// pieces) every frame with one piece under the finger.
#include <SDL.h>
#include <SDL_image.h>
#include <emscripten.h>

#include <string>
#include <vector>

namespace {

struct Scene {
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* background = nullptr;
  SDL_Texture* outline = nullptr;
  std::vector<SDL_Texture*> pieces;
  // Fractions of the window from 0 to 1, as SDL reports touches, so they stay right when the
  // canvas changes size.
  float fingerX = 0.5f, fingerY = 0.5f;
  bool held = false;
  // Set after the first present, so the page's callback runs once.
  bool reported = false;
};
Scene g;

// Needs `g.renderer` to exist already. Gives null when the picture cannot be read or turned into a
// texture.
SDL_Texture* Load(const std::string& path) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(g.renderer, surface);
  SDL_FreeSurface(surface);
  return texture;
}

void Frame() {
  SDL_Event e;
  // Drains the whole queue, so several moves within one frame collapse into the last position.
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION) {
      g.fingerX = e.tfinger.x;
      g.fingerY = e.tfinger.y;
      g.held = true;
    } else if (e.type == SDL_FINGERUP) {
      g.held = false;
    }
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(g.renderer, &w, &h);
  SDL_RenderCopy(g.renderer, g.background, nullptr, nullptr);
  const SDL_Rect board{w / 20, h / 10, w * 11 / 20, h * 8 / 10};
  SDL_RenderCopy(g.renderer, g.outline, nullptr, &board);
  const int size = h / 5;
  for (size_t i = 0; i < g.pieces.size(); ++i) {
    // Two columns, five rows. At 640x360 `size` is 72, so piece 3 sits at x = 416 + 86 = 502, y =
    // 18 + 64 = 82, and is 72 by 48.
    SDL_Rect r{w * 13 / 20 + static_cast<int>(i % 2) * size * 6 / 5,
               h / 20 + static_cast<int>(i / 2) * size * 9 / 10, size, size * 2 / 3};
    // The held piece is centred on the finger wherever the touch began; on release it returns to
    // its grid place.
    if (i == 0 && g.held) {
      r.x = static_cast<int>(g.fingerX * w) - r.w / 2;
      r.y = static_cast<int>(g.fingerY * h) - r.h / 2;
    }
    SDL_RenderCopy(g.renderer, g.pieces[i], nullptr, &r);
  }
  SDL_RenderPresent(g.renderer);
  if (!g.reported) {
    g.reported = true;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare drag", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        640, 360, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  g.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!window || !g.renderer) return 1;
  g.background = Load("/pictures/BACKGROUND.svg");
  g.outline = Load("/pictures/CONTORNO_1.svg");
  for (int i = 1; i <= 10; ++i)
    g.pieces.push_back(
        Load("/pictures/DESENHO_1_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".svg"));
  // 0 follows the browser's own frame rate; 1 means the call does not return, so the state `Frame`
  // uses lives in the global `g`.
  emscripten_set_main_loop(&Frame, 0, 1);
  return 0;
}
