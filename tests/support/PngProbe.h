/*
 * Loads the image once into a surface the probe owns and frees; width, height and pixel reads
 * dereference that surface, so check ok() first.
 */
#pragma once
// A PNG read back for pixel checks, addressed like the renderer: pixels from
// the lower-left.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdint>
#include <string>

namespace testing_support {

struct Rgb {
  int r, g, b;
};

class PngProbe {
 public:
  explicit PngProbe(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (raw) {
      s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~PngProbe() {
    if (s_) SDL_FreeSurface(s_);
  }
  PngProbe(const PngProbe&) = delete;
  PngProbe& operator=(const PngProbe&) = delete;
  bool ok() const { return s_ != nullptr; }
  int width() const { return s_->w; }
  int height() const { return s_->h; }
  Rgb at(int x, int yUp) const {
    // SDL keeps the top row first, so yUp is flipped: at height 4, yUp 0 reads row 3. Rows can be
    // padded, hence pitch rather than width * 4.
    auto* p = static_cast<const uint8_t*>(s_->pixels) + (s_->h - 1 - yUp) * s_->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* s_ = nullptr;
};

}  // namespace testing_support
