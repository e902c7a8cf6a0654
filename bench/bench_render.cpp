// 500 sprites and 20 texts a frame at 1920x1080 offscreen: SdlRenderer
// against a bare SDL loop drawing the same textures at the same places.
#include <benchmark/benchmark.h>

#include "support/RunTimes.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Ten pictures shared by 500 sprites: each is drawn 50 times a frame.
constexpr int kW = 1920, kH = 1080, kSprites = 500, kTexts = 20, kPictures = 10;
constexpr const char* kFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// x and y give the corner before rotation; both sides turn the box about its centre.
struct Placed {
  int picture;
  float x, y, w, h, angle;  // lower-left origin, degrees counter-clockwise
};

// Placed::picture indexes both pictures and bareSprites, so the two must be filled in the same
// order. The SDL renderer belongs to the backend's window and is only borrowed here.
struct World {
  std::unique_ptr<SdlBackend> backend;
  std::vector<SpriteData> pictures;
  std::vector<Placed> sprites;
  std::vector<std::string> texts;
  // The bare loop's own copies.
  std::vector<SDL_Texture*> bareSprites;
  std::vector<SDL_Texture*> bareTexts;
  SDL_Renderer* sdl = nullptr;
  uint64_t textRendersAfterFirstFrame = 0;
};
// Null until Setup has run; the benchmarks use it unchecked.
World* g_world = nullptr;

std::vector<uint8_t> MakePng(int i) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
  // The colours differ per picture: i = 7 gives red 280 % 255 = 25 and blue 95. Blue stays
  // positive for all ten, down to 65 at i = 9.
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 40 * i % 255, 90, 200 - 15 * i, 255));
  SDL_Rect inner{16, 16, 96, 96};
  // SDL_FillRect overwrites pixels, alpha included, so the middle becomes translucent and drawing
  // it needs real blending.
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, 255, 255, 255, 160));
  // 64 KiB is a fixed ceiling: the stream cannot grow the vector, so the encoded picture must fit.
  std::vector<uint8_t> out(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(out.size()));
  // The 0 leaves the stream open, so its position can still be read as the number of bytes
  // written.
  IMG_SavePNG_RW(s, rw, 0);
  out.resize(static_cast<size_t>(SDL_RWtell(rw)));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return out;
}

// Corners run counter-clockwise from the lower left of the unrotated box. For x = 100, y = 50, a
// size of 64 and 90 degrees, the centre is (132, 82) and the first corner lands at (164, 50).
Quad ToQuad(const Placed& p) {
  glm::vec2 c{p.x + p.w / 2, p.y + p.h / 2};
  float a = glm::radians(p.angle);
  glm::vec2 ax{std::cos(a), std::sin(a)}, ay{-std::sin(a), std::cos(a)};
  glm::vec2 hx = ax * (p.w / 2), hy = ay * (p.h / 2);
  return {{c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy}};
}

// Four columns, filled row by row: i = 5 gives x = 500, y = 260. The last box, i = 19, ends at
// (1820, 920), still on screen.
Quad TextBox(int i) {
  float x = 40.f + (i % 4) * 460.f, y = 60.f + (i / 4) * 200.f;
  return {{{x, y}, {x + 400, y}, {x + 400, y + 60}, {x, y + 60}}};
}

void Setup() {
  static World world;
  g_world = &world;
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetConsoleLevel("error");
  SdlBackendOptions o;
  o.offscreen = true;
  o.windowSize = {kW, kH};
  world.backend = std::make_unique<SdlBackend>(o);
  // Relies on the backend's window being the first SDL window made in this process, which has id
  // 1. The backend must therefore exist before this line.
  world.sdl = SDL_GetRenderer(SDL_GetWindowFromID(1));
  if (!world.sdl) {
    std::fprintf(stderr, "no renderer\n");
    std::exit(1);
  }
  for (int i = 0; i < kPictures; ++i) {
    SpriteData s;
    s.name = "pic" + std::to_string(i);
    s.width = s.height = 128;
    s.pngOrSvgBytes = MakePng(i);
    s.id = 100 + i;
    world.pictures.push_back(s);
    // Reads the same PNG bytes the engine gets, without copying them; IMG_Load_RW closes the
    // stream when done.
    SDL_RWops* rw =
        SDL_RWFromConstMem(s.pngOrSvgBytes.data(), static_cast<int>(s.pngOrSvgBytes.size()));
    SDL_Surface* surf = IMG_Load_RW(rw, 1);
    SDL_Texture* t = SDL_CreateTextureFromSurface(world.sdl, surf);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surf);
    world.bareSprites.push_back(t);
  }
  srand(7);
  for (int i = 0; i < kSprites; ++i) {
    float size = 64.f + static_cast<float>(rand() % 64);
    // One sprite in ten is rotated, 50 in all.
    float angle = (i % 10 == 0) ? static_cast<float>(rand() % 360) : 0.f;
    // Sizes reach at most 127 and positions stop 128 short of the edge, so an unrotated sprite
    // stays on screen: 1791 + 127 = 1918.
    world.sprites.push_back({i % kPictures, static_cast<float>(rand() % (kW - 128)),
                             static_cast<float>(rand() % (kH - 128)), size, size, angle});
  }
  TTF_Font* font = TTF_OpenFont(kFont, 32);
  for (int i = 0; i < kTexts; ++i) {
    world.texts.push_back("Dinosaur label " + std::to_string(i));
    // Rendered once here, so the bare loop only copies finished textures. A wrap width of 0 breaks
    // at newlines only.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, world.texts.back().c_str(),
                                                    SDL_Color{255, 255, 255, 255}, 0);
    SDL_Texture* t = SDL_CreateTextureFromSurface(world.sdl, s);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(s);
    world.bareTexts.push_back(t);
  }
  TTF_CloseFont(font);
}

void DrawEngineFrame(SdlRenderer& r) {
  World& w = *g_world;
  r.Begin(Color(0.2f, 0.6f, 0.3f));
  for (const Placed& p : w.sprites) r.DrawQuad(&w.pictures[p.picture], ToQuad(p), Color::White());
  TextStyle style;
  style.size = 32;
  // Left-aligned, vertically centred and unwrapped, to match where the bare loop puts its text.
  style.align = TextAlign::MiddleLeft;
  style.wrap = false;
  for (int i = 0; i < kTexts; ++i) r.DrawText(w.texts[i], style, 1.f, TextBox(i), Color::White());
  r.End();
}

void BM_SdlRenderer(benchmark::State& state) {
  SdlRenderer& r = g_world->backend->GetSdlRenderer();
  DrawEngineFrame(r);  // first frame decodes and renders
  uint64_t before = r.TextRenders();
  for (auto _ : state) DrawEngineFrame(r);
  // Google Benchmark may call this function several times while it settles on an iteration count;
  // the figure from the last call is the one that stays.
  g_world->textRendersAfterFirstFrame = r.TextRenders() - before;
}

void BM_BareSdl(benchmark::State& state) {
  World& w = *g_world;
  for (auto _ : state) {
    // The engine's clear colour in bytes: 0.2, 0.6 and 0.3 times 255, rounded down.
    SDL_SetRenderDrawColor(w.sdl, 51, 153, 76, 255);
    SDL_RenderClear(w.sdl);
    for (const Placed& p : w.sprites) {
      // SDL measures y from the top, so a sprite at y = 100 with height 64 starts at 1080 - 100 -
      // 64 = 916. Its angles run clockwise, hence the minus sign below.
      SDL_FRect dst{p.x, kH - p.y - p.h, p.w, p.h};
      if (p.angle != 0.f)
        SDL_RenderCopyExF(w.sdl, w.bareSprites[p.picture], nullptr, &dst, -p.angle, nullptr,
                          SDL_FLIP_NONE);
      else
        SDL_RenderCopyF(w.sdl, w.bareSprites[p.picture], nullptr, &dst);
    }
    for (int i = 0; i < kTexts; ++i) {
      int tw = 0, th = 0;
      SDL_QueryTexture(w.bareTexts[i], nullptr, nullptr, &tw, &th);
      Quad b = TextBox(i);
      float y = b.corners[0].y + (60.f - th) / 2;
      // Rounding keeps an odd text height off half pixels: for the first row a height of 41 gives
      // 969.5, drawn at 970.
      SDL_FRect dst{b.corners[0].x, std::round(kH - y - th), static_cast<float>(tw),
                    static_cast<float>(th)};
      SDL_RenderCopyF(w.sdl, w.bareTexts[i], nullptr, &dst);
    }
    SDL_RenderPresent(w.sdl);
  }
}

BENCHMARK(BM_SdlRenderer)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BareSdl)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  benchmark::Initialize(&argc, argv);
  // Must come before the benchmarks run, as they reach everything through g_world.
  Setup();
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  bench_support::PrintRatio("render", times.Of("BM_SdlRenderer"), times.Of("BM_BareSdl"), 1.25);
  std::printf("text_rerenders %llu\n",
              static_cast<unsigned long long>(g_world->textRendersAfterFirstFrame));
  return 0;
}
