// One frame while a piece is dragged over the round's screen, offscreen at
// 1920x1080: the whole frame of the game (pointer dispatch, the drag moving
// the piece, layout, drawing through the SDL renderer) against a bare SDL
// loop drawing the very same textures at the same places.
#include <benchmark/benchmark.h>

#include "support/DrawRecorder.h"
#include "support/RoundDriver.h"
#include "support/RunTimes.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/sdl/DesktopApp.h"
#include "engine/platform/sdl/SdlRenderer.h"
#include "engine/settings/DataFolder.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UISystem.h"
#include "game/AllTypes.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr int kW = 1920, kH = 1080;
constexpr const char* kFont = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// One recorded draw reduced to what SDL needs, worked out beforehand so the bare loop only draws.
// The box is the one before turning, in pixels from the top-left.
struct BareDraw {
  SDL_Texture* texture = nullptr;  // null: a plain colour
  SDL_FRect dst{};
  double angle = 0;  // degrees clockwise on screen
  SDL_Color color{};
};

// What Setup prepares and the benchmarks share. It lives through every repetition, so the circling
// goes on where the last run stopped and the two frame counters add up over all of them.
struct World {
  std::unique_ptr<DesktopApp> app;
  std::unique_ptr<testing_support::RoundDriver> player;
  // The piece's place on screen when picked up, and the middle of the screen it is carried to.
  glm::vec2 from{0.f}, away{0.f};
  int frame = 0;
  uint64_t drawnBefore = 0, stepsTimed = 0;
  SDL_Renderer* sdl = nullptr;
  SDL_Color clear{};
  std::vector<BareDraw> bare;
};
// Null until Setup points it at its static World; both benchmarks use it without asking.
World* g_world = nullptr;

SDL_Color ToSdl(const Color& c) {
  return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

// The quad as SDL places a turned rectangle: its box before turning, and the turn.
void Place(const Quad& q, SDL_FRect& dst, double& angle) {
  // Corners 0 to 1 run along the width and 0 to 3 along the height, so their lengths are the sides
  // whatever the turn.
  const glm::vec2 ax = q.corners[1] - q.corners[0], ay = q.corners[3] - q.corners[0];
  const glm::vec2 c = (q.corners[0] + q.corners[2]) / 2.f;
  const float w = glm::length(ax), h = glm::length(ay);
  // The engine counts y upwards and SDL downwards from the top. A quad 100 high centred at y 1000
  // gets its top at 1080 - 1000 - 50 = 30.
  dst = {c.x - w / 2, static_cast<float>(kH) - c.y - h / 2, w, h};
  // Flipping y also flips the sense of turning: an edge raised by 30 degrees counter-clockwise
  // becomes -30, as SDL counts clockwise.
  angle = -glm::degrees(std::atan2(ax.y, ax.x));
}

// The bare loop's own textures, made once, for the frame the game drew.
void MakeBareFrame(World& w, const bench_support::DrawRecorder& rec) {
  w.clear = ToSdl(rec.Clear());
  // Keyed by sprite id and, for SVG only, the size in pixels, so a picture drawn several times is
  // decoded once.
  std::map<std::tuple<uint64_t, int, int>, SDL_Texture*> pictures;
  TTF_Font* font = TTF_OpenFont(kFont, 32);
  for (const auto& d : rec.Draws()) {
    BareDraw b;
    Place(d.quad, b.dst, b.angle);
    b.color = ToSdl(d.color);
    if (d.isText) {
      // The scale goes into the font size, so size 40 at scale 1.5 is rendered at 60 rather than
      // stretched. At least 1, as a tiny scale would cut down to 0.
      if (font) TTF_SetFontSize(font, std::max(1, static_cast<int>(d.style.size * d.scale)));
      SDL_Surface* s =
          font ? TTF_RenderUTF8_Blended(font, d.text.c_str(), SDL_Color{255, 255, 255, 255})
               : nullptr;
      // Without a font or a rendered surface the text gets no entry in the bare list.
      if (!s) continue;
      b.texture = SDL_CreateTextureFromSurface(w.sdl, s);
      // The text keeps its rendered size and is centred in the box: 120 pixels wide in a box of
      // 200 at x 100, it starts at 140.
      b.dst = {b.dst.x + (b.dst.w - s->w) / 2, b.dst.y + (b.dst.h - s->h) / 2,
               static_cast<float>(s->w), static_cast<float>(s->h)};
      SDL_FreeSurface(s);
    } else if (d.sprite) {
      const int pw = std::max(1, static_cast<int>(std::lround(b.dst.w)));
      const int ph = std::max(1, static_cast<int>(std::lround(b.dst.h)));
      // An SVG is rasterised for its size, so 200x180 and 100x90 are two textures. Other pictures
      // use 0x0 and share one texture that SDL scales.
      auto key = std::make_tuple(d.sprite->id, d.sprite->isSvg ? pw : 0, d.sprite->isSvg ? ph : 0);
      // A reference into the map: setting t below is what stores the texture for the next draw of
      // the same key.
      SDL_Texture*& t = pictures[key];
      if (!t) {
        SDL_RWops* rw = SDL_RWFromConstMem(d.sprite->pngOrSvgBytes.data(),
                                           static_cast<int>(d.sprite->pngOrSvgBytes.size()));
        SDL_Surface* s = d.sprite->isSvg ? IMG_LoadSizedSVG_RW(rw, pw, ph) : IMG_Load_RW(rw, 0);
        // Neither loader closes the stream, IMG_Load_RW because of its 0, so it is closed here
        // once for both.
        SDL_RWclose(rw);
        if (!s) continue;
        t = SDL_CreateTextureFromSurface(w.sdl, s);
        SDL_FreeSurface(s);
      }
      b.texture = t;
    }
    if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
    w.bare.push_back(b);
  }
  if (font) TTF_CloseFont(font);
}

// Must run before the benchmarks. It starts the game offscreen, begins a round and leaves a piece
// held, then records that frame for the bare loop.
void Setup() {
  static World world;
  g_world = &world;
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  Log::SetConsoleLevel("error");
  const fs::path data = fs::temp_directory_path() / "dino-bench-drag-frame";
  // Leftovers of an earlier run are deleted before the game can read them, so each run starts from
  // the same state.
  fs::remove_all(data);
  DataFolder::SetOverride(data);
  // A fixed seed, so the random choices do not differ from run to run.
  Random::Seed(20240601);
  dino::RegisterAllTypes(TypeRegistry::Global());
  DesktopOptions o;
  o.window.offscreen = true;
  o.window.windowSize = {kW, kH};
  world.app = std::make_unique<DesktopApp>(o);
  Runtime& rt = world.app->GetRuntime();
  rt.Scenes().SetSynchronousPrepare(true);
  SceneReader::Install(rt);
  rt.Scenes().LoadNow(0);
  world.player = std::make_unique<testing_support::RoundDriver>(rt);
  testing_support::RoundDriver& p = *world.player;
  if (!p.StartRound(1)) {
    std::fprintf(stderr, "bench_drag_frame: the round did not start\n");
    std::exit(1);
  }
  // A piece is picked up and carried to and fro over the screen, never let go.
  dino::MainGameState* game = p.Game();
  SceneObject* piece = game->pecas[0].Get();
  world.from = p.ScreenOf(piece);
  world.away = {kW / 2.f, kH / 2.f};
  // Each change of the pointer gets a frame of its own, so the game sees it arrive, then press,
  // then move.
  p.Move(world.from);
  p.Step();
  p.Down(world.from);
  p.Step();
  // Ten equal steps to the middle: from x 200 to 960 each is 76 pixels. The divisor is a float, as
  // whole numbers would give 0 until the last step.
  for (int i = 1; i <= 10; ++i) {
    p.Move(world.from + (world.away - world.from) * (i / 10.f));
    p.Step();
  }
  // The frame as the game draws it now, for the bare loop.
  world.sdl = SDL_GetRenderer(SDL_GetWindowFromID(1));
  SdlRenderer& renderer = world.app->Backend().GetSdlRenderer();
  // The draw list is built once more and each graphic draws itself into the recorder, so the bare
  // loop gets the places, colours and order of the game's own draws.
  bench_support::DrawRecorder rec(renderer);
  UISystem& ui = rt.Service<UISystem>();
  std::vector<UIDrawItem> list;
  ui.BuildDrawList(list);
  Camera* main = ui.MainCamera();
  rec.Begin(main ? main->BackgroundColor() : Color::Black());
  for (const UIDrawItem& item : list) item.graphic->Draw(rec, {item.localToScreen, item.alpha});
  rec.End();
  // The textures are made on the game's own SDL renderer, because a texture works only with the
  // renderer that created it.
  MakeBareFrame(world, rec);
  std::printf("drag_frame_draws %zu\n", rec.Draws().size());
}

void BM_GameFrameDuringDrag(benchmark::State& state) {
  World& w = *g_world;
  SdlRenderer& r = w.app->Backend().GetSdlRenderer();
  // FramesDrawn is a running total, so only the difference over the timed loop is added below.
  const uint64_t drawn = r.FramesDrawn();
  for (auto _ : state) {
    // Small moves around the middle of the screen, as a finger makes.
    const float a = static_cast<float>(w.frame++) * 0.2f;
    // A circle of 40 pixels around the middle, 0.2 radians a frame, so about 31 frames for a turn.
    // The pointer thus moves in every frame and the drag never rests.
    w.player->Move(w.away + glm::vec2(std::cos(a), std::sin(a)) * 40.f);
    w.player->Step();
  }
  w.drawnBefore += r.FramesDrawn() - drawn;
  w.stepsTimed += state.iterations();
}

void BM_BareSdlSameDraws(benchmark::State& state) {
  World& w = *g_world;
  for (auto _ : state) {
    SDL_SetRenderDrawColor(w.sdl, w.clear.r, w.clear.g, w.clear.b, 255);
    SDL_RenderClear(w.sdl);
    // Drawn in the recorded order, since later draws cover earlier ones.
    for (const BareDraw& b : w.bare) {
      if (!b.texture) {
        SDL_SetRenderDrawBlendMode(w.sdl, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(w.sdl, b.color.r, b.color.g, b.color.b, b.color.a);
        SDL_RenderFillRectF(w.sdl, &b.dst);
        continue;
      }
      // Set before each copy: draws can share a texture, and it keeps the colour and alpha of its
      // last use.
      SDL_SetTextureColorMod(b.texture, b.color.r, b.color.g, b.color.b);
      SDL_SetTextureAlphaMod(b.texture, b.color.a);
      // Unturned boxes take the plain copy. For the others the null centre makes SDL turn around
      // the middle of the box, which is how Place worked it out.
      if (b.angle != 0.0)
        SDL_RenderCopyExF(w.sdl, b.texture, nullptr, &b.dst, b.angle, nullptr, SDL_FLIP_NONE);
      else
        SDL_RenderCopyF(w.sdl, b.texture, nullptr, &b.dst);
    }
    SDL_RenderPresent(w.sdl);
  }
}

// Each run is stretched to at least a second, so that single slow frames weigh less in the mean.
BENCHMARK(BM_GameFrameDuringDrag)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_BareSdlSameDraws)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  bench_support::PrintBuild();
  auto args = bench_support::InterleavedArgs(argc, argv, 5);
  int n = static_cast<int>(args.size()) - 1;
  benchmark::Initialize(&n, args.data());
  try {
    // Called after the benchmark flags are read and before anything is timed, so start-up does not
    // count in the results.
    Setup();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_drag_frame: %s\n", e.what());
    return 1;
  }
  bench_support::RunTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  bench_support::PrintRatio("drag_frame", times.Of("BM_GameFrameDuringDrag"),
                            times.Of("BM_BareSdlSameDraws"), 1.1);
  // A filter can leave the game's benchmark out, and then there are no steps to divide by. 300
  // frames drawn in 300 steps print 1.00.
  if (g_world->stepsTimed > 0)
    std::printf("drag_frames_drawn_per_step %.2f\n",
                static_cast<double>(g_world->drawnBefore) / g_world->stepsTimed);
  // Down before the statics it uses go.
  g_world->player.reset();
  // After the player, which was built on this app's runtime.
  g_world->app.reset();
  // Deleted last, when the app that used the folder is gone.
  fs::remove_all(fs::temp_directory_path() / "dino-bench-drag-frame");
  return 0;
}
