// Plays the real scenes offscreen at one screen size and writes a PNG of each
// screen: intro, start, selection, instructions, a round in play, the
// congratulation panel, the little and big levels' rounds, the grown-ups'
// gate and corner, stars, a hint and the "more dinosaurs" card, then the
// toolkit gallery.
// Usage: screens OUTDIR WIDTH HEIGHT [gallery|colour]   (gallery: that
// screen alone; colour: the round with and without its mark, for colour-check)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SyntheticMouse.h"
#include "engine/runtime/Runtime.h"
#include "engine/settings/DataFolder.h"
#include "engine/settings/StoredSettings.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/AllTypes.h"
#include "game/CardPages.h"
#include "game/ControllFinal.h"
#include "game/DrawingLayout.h"
#include "game/GrownUpGate.h"
#include "game/GrownUpSettings.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/MoreDinosCard.h"
#include "game/PecaControll.h"
#include "game/PictureImport.h"
#include "states/StateMachine.h"
#include "support/PictureFixtures.h"
#include "support/RoundDriver.h"

using namespace engine;

namespace {

struct Tour {
  Tour(Runtime& rt, Renderer& r, std::filesystem::path o, std::string s, int screenHeight)
      : runtime(rt),
        renderer(r),
        out(std::move(o)),
        suffix(std::move(s)),
        mouse(screenHeight),
        finger(mouse),
        driver(rt, &finger) {}

  Runtime& runtime;
  Renderer& renderer;
  std::filesystem::path out;
  std::string suffix;
  engine::SyntheticMouse mouse;
  testing_support::DeviceFinger<engine::SyntheticMouse> finger;
  testing_support::RoundDriver driver;

  void Run(float seconds) { driver.Run(seconds); }
  void Step() { driver.Step(); }
  bool Shot(const std::string& name) {
    runtime.RequestRedraw();
    Step();
    auto file = out / (name + "_" + suffix + ".png");
    bool ok = renderer.Screenshot(file.string());
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.string().c_str());
    return ok;
  }
  void PlaceMarked(float wait = 1.2f) { driver.PlaceMarked(wait); }
  void Drag(glm::vec3 fromWorld, glm::vec3 toWorld) {
    driver.DragBetween(driver.ScreenOfWorld(fromWorld), driver.ScreenOfWorld(toWorld), 6);
  }
  glm::vec2 Centre(SceneObject& o) { return driver.ScreenOf(&o); }
  void PlaceMarked(dino::MainGameState&, float wait = 1.2f) { driver.PlaceMarked(wait); }
};

// Where the round's marked place, its pieces and its board are on the shot,
// in image pixels from the top-left, for tools/colour-check.
void WriteRegions(Tour& t, dino::MainGameState& game, const std::string& name) {
  const float h = static_cast<float>(t.runtime.ScreenSize().y);
  auto file = t.out / (name + "_" + t.suffix + ".regions");
  FILE* f = std::fopen(file.string().c_str(), "w");
  if (!f) return;
  auto box = [&](const char* what, SceneObject* o) {
    auto* rt = o ? o->GetComponent<RectTransform>() : nullptr;
    Canvas* canvas = o ? o->GetComponentInParent<Canvas>() : nullptr;
    Affine2 toScreen;
    if (!rt || !canvas || !canvas->RootCanvas()->WorldToScreen(toScreen)) return;
    auto c = rt->WorldCorners();
    glm::vec2 a = toScreen.Apply(glm::vec2(c[0])), b = toScreen.Apply(glm::vec2(c[2]));
    std::fprintf(f, "%s %d %d %d %d\n", what, static_cast<int>(std::min(a.x, b.x)),
                 static_cast<int>(h - std::max(a.y, b.y)), static_cast<int>(std::abs(b.x - a.x)),
                 static_cast<int>(std::abs(b.y - a.y)));
  };
  int n = game.controllFinal.Get()->numeroSorteado;
  if (dino::DrawingLayout* layout = game.drawingLayout.Get();
      layout && n >= 1 && n <= 10 && n <= static_cast<int>(layout->glows.size()))
    if (Image* glow = layout->glows[n - 1].Get()) box("marked", glow->OwnerPtr());
  box("board", game.desenhofinal.Get());
  for (auto& p : game.pecas)
    if (p && p->ActiveInHierarchy()) box("piece", p.Get());
  std::fclose(f);
}

// The focus ring on the round and the start screen, as keys or a switch see it.
bool KeyShots(Tour& t) {
  auto press = [&](NavKey k) {
    t.runtime.MutableKeys().Press(k);
    t.Step();
  };
  bool ok = true;
  press(NavKey::Next);
  press(NavKey::Next);
  ok &= t.Shot("27_keys_focus");
  press(NavKey::Activate);
  t.Run(0.2f);
  ok &= t.Shot("28_keys_carried");
  t.runtime.MutableKeys().backThisFrame = true;  // Escape puts the piece back
  t.Step();
  t.Run(0.3f);
  return ok;
}

// The round with its mark and loose pieces, the same round without them, and
// where they are: what tools/colour-check compares under colour blindness.
bool ColourShots(Tour& t, dino::MainGameState& game) {
  for (int i = 0; i < 3; ++i) t.PlaceMarked(game);
  t.Run(3.f);  // the glow holds still at its fullest
  bool ok = t.Shot("40_colour_round");
  WriteRegions(t, game, "40_colour_round");
  game.controllFinal.Get()->SetEnabled(false);  // it would show the mark again
  for (auto& o : game.controllFinal.Get()->pecasFinais)
    if (o) o->SetActive(false);
  for (auto& o : game.controllFinal.Get()->numerosFinais)
    if (o) o->SetActive(false);
  for (auto& p : game.pecas)
    if (p && !p->GetComponent<dino::PecaControll>()->estaNoLugar) p->SetActive(false);
  ok &= t.Shot("41_colour_bare");
  return ok;
}

// The little and big levels' rounds, then the grown-ups' gate and corner.
bool LevelShots(Tour& t, dino::MainController& c, dino::MainGameState& game) {
  bool ok = true;
  dino::GrownUpSettings::SetLevel(dino::GameLevel::Little);
  c.ShowSelecao();
  t.Run(0.5f);
  ok &= t.Shot("30_selection_little");
  c.ShowGame(3);
  t.Run(0.5f);
  ok &= t.Shot("31_round_little");
  // Finished, for a little star on its card.
  for (int i = 0; i < 3; ++i) t.PlaceMarked(game);
  t.Run(3.f);
  dino::GrownUpSettings::SetLevel(dino::GameLevel::Big);
  c.ShowSelecao();
  t.Run(0.5f);
  c.ShowGame(5);
  t.Run(0.5f);
  // Three pieces in, in any order: the last ones first.
  for (int k = 9, done = 0; k >= 0 && done < 3; --k, ++done)
    t.Drag(game.pecas[k].Get()->GetTransform().Position(),
           game.pecasFinais[k].Get()->GetTransform().Position());
  t.Run(1.2f);
  ok &= t.Shot("32_round_big");
  dino::GrownUpSettings::SetLevel(dino::GameLevel::Middle);
  c.ShowInicial();
  t.Run(0.5f);
  auto* padlock = t.runtime.Scenes().Active()->Find("InicialCanvas/GrownUps");
  auto* gate = padlock ? padlock->GetComponent<dino::GrownUpGate>() : nullptr;
  if (!gate) return false;
  glm::vec2 at = t.Centre(*padlock);
  t.mouse.Move(at);
  t.Step();
  t.mouse.Down(at);
  t.Run(1.6f);
  ok &= t.Shot("33_gate_hold");
  t.Run(1.6f);
  t.mouse.Up(at);
  t.Run(0.5f);
  ok &= t.Shot("34_gate_check");
  for (int d : gate->Asked()) gate->Press(d);
  t.mouse.Move({1, 1});
  t.Run(0.5f);
  ok &= t.Shot("35_corner");
  gate->Close();
  t.Run(0.5f);
  return ok;
}

bool GalleryShot(Tour& t) {
  t.runtime.Scenes().SetBuildList(
      {(engine::AssetLocator::Root() / "scenes" / "Gallery.json").string()});
  t.runtime.Scenes().LoadNow(0);
  t.mouse.Move({1, 1});  // hovering nothing, so no button shows its hover look
  t.Run(1.5f);           // the paged list fades in
  return t.Shot("7_gallery");
}

// Stars, the hint and, when DINO_SCREENS_CONTENT_URL names a content server
// (tools/screens starts one), the "more dinosaurs" card at work.
bool ExtraShots(Tour& t, dino::MainController& c) {
  bool ok = true;
  c.ShowSelecao();
  t.Run(0.5f);
  ok &= t.Shot("20_stars");
  c.ShowGame(2);
  t.Run(0.5f);
  t.PlaceMarked();
  // The child waits: the hint comes eight seconds after the last touch.
  t.Run(8.f - 1.2f + 0.15f);
  ok &= t.Shot("21_hint");
  const char* url = std::getenv("DINO_SCREENS_CONTENT_URL");
  if (!url || !*url) return ok;
  c.ShowSelecao();
  t.Run(0.5f);
  auto* more = t.runtime.Scenes().Active()->Find("SelecaoCanvas/Cards/MoreDinos");
  auto* card = more ? more->GetComponent<dino::MoreDinosCard>() : nullptr;
  if (!card) return false;
  ok &= t.Shot("22_more_dinos");
  card->Fetch();
  // Caught halfway: the bar fills from the download queue's progress.
  for (int i = 0;
       i < 3000 && card->GetState() == dino::MoreDinosCard::State::Busy && card->Progress() < 0.3f;
       ++i) {
    t.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ok &= t.Shot("23_more_dinos_downloading");
  for (int i = 0; i < 3000 && card->GetState() == dino::MoreDinosCard::State::Busy; ++i) {
    t.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.Run(0.3f);
  ok &= t.Shot("24_new_dinosaurs");
  c.ShowGame(7);
  t.Run(0.5f);
  for (int i = 0; i < 4; ++i) t.PlaceMarked();
  ok &= t.Shot("25_new_dinosaur_round");
  c.ShowSelecao();
  t.Run(0.5f);
  StoredSettings::Instance().SetString(dino::MoreDinosCard::kBaseUrlKey, "http://127.0.0.1:9");
  card->Fetch();
  for (int i = 0; i < 3000 && card->GetState() == dino::MoreDinosCard::State::Busy; ++i) {
    t.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  t.Run(0.3f);
  ok &= t.Shot("26_more_dinos_fault");
  return ok;
}

// The family's own pictures (DINO_SCREENS_PICTURES_DIR; tools/screens names
// the test pictures): their cards after the packaged ones, and a round of
// each, a few pieces in.
bool PictureShots(Tour& t, dino::MainController& c, const std::filesystem::path& data) {
  const char* dir = std::getenv("DINO_SCREENS_PICTURES_DIR");
  if (!dir || !*dir) return true;
  SceneObject* o = t.runtime.Scenes().Active()->Find("PictureImport");
  auto* import = o ? o->GetComponent<dino::PictureImport>() : nullptr;
  if (!import) return false;
  c.ShowSelecao();
  t.Run(0.5f);
  // The photo as a phone writes it: stored sideways, its tag saying to turn it.
  std::ifstream in(std::filesystem::path(dir) / "photo.jpg", std::ios::binary);
  std::vector<uint8_t> jpeg{std::istreambuf_iterator<char>(in), {}};
  jpeg = testing_support::WithOrientation(jpeg, 6);
  const auto photo = data / "photo.jpg";
  std::ofstream(photo, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  std::vector<int> made;
  for (const std::string& file :
       {(std::filesystem::path(dir) / "drawing.png").string(), photo.string(),
        (std::filesystem::path(dir) / "picture.webp").string()}) {
    import->Import(file);
    for (int i = 0; i < 30000 && import->Busy(); ++i) {
      t.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    made.push_back(import->LastIndex());
  }
  t.Run(0.5f);
  // Their cards come after the packaged ones: the last page shows them.
  SceneObject* cardList = t.runtime.Scenes().Active()->Find("SelecaoCanvas/Cards");
  auto* pages = cardList ? cardList->GetComponent<dino::CardPages>() : nullptr;
  if (pages) pages->ShowPage(pages->Pages() - 1);
  t.Run(0.5f);
  bool ok = t.Shot("40_picture_cards");
  if (pages) pages->ShowPage(0);
  for (size_t k = 0; k < made.size(); ++k) {
    if (!made[k]) return false;
    c.ShowSelecao();  // a round is left before the next is entered
    t.Run(0.5f);
    c.ShowGame(made[k]);
    t.Run(0.5f);
    for (int i = 0; i < 3; ++i) t.PlaceMarked();
    t.Run(6.f);  // the notice has gone
    ok &= t.Shot("41_picture_round_" + std::to_string(k + 1));
  }
  c.ShowSelecao();
  t.Run(0.5f);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  bool galleryOnly = argc == 5 && std::string(argv[4]) == "gallery";
  bool colourOnly = argc == 5 && std::string(argv[4]) == "colour";
  if (argc != 4 && !galleryOnly && !colourOnly) {
    std::fprintf(stderr, "usage: screens OUTDIR WIDTH HEIGHT [gallery|colour]\n");
    return 2;
  }
  std::filesystem::path out = argv[1];
  int w = std::atoi(argv[2]), h = std::atoi(argv[3]);
  if (w <= 0 || h <= 0) {
    std::fprintf(stderr, "screens: bad size %s x %s\n", argv[2], argv[3]);
    return 2;
  }
  try {
    std::filesystem::create_directories(out);
    auto data = std::filesystem::temp_directory_path() / ("dino-screens-" + std::to_string(w));
    std::filesystem::remove_all(data);  // nothing left from an earlier run
    std::filesystem::create_directories(data);
    // A prepared data folder (installed packs, progress) to start from.
    if (const char* from = std::getenv("DINO_SCREENS_DATA"))
      std::filesystem::copy(from, data, std::filesystem::copy_options::recursive);
    DataFolder::SetOverride(data);
    // As a player who stored a content server's address before starting.
    if (const char* url = std::getenv("DINO_SCREENS_CONTENT_URL"))
      StoredSettings::Instance().SetString(dino::MoreDinosCard::kBaseUrlKey, url);
    Log::SetConsoleLevel("warning");
    Random::Seed(7);
    dino::RegisterAllTypes(TypeRegistry::Global());
    SdlBackendOptions o;
    o.offscreen = true;
    o.vsync = false;
    o.windowSize = {w, h};
    SdlBackend backend(o);
    Runtime runtime(&backend);
    runtime.Scenes().SetSynchronousPrepare(true);
    SceneReader::Install(runtime);
    Tour t(runtime, *backend.GetRenderer(), out, std::to_string(w) + "x" + std::to_string(h), h);
    if (galleryOnly) {
      bool ok = GalleryShot(t);
      std::filesystem::remove_all(data);
      return ok ? 0 : 1;
    }
    runtime.Scenes().LoadNow(0);
    if (colourOnly) {
      t.Run(6.f);
      auto* c = dino::MainController::Instance();
      c->ShowGame(4);
      t.Run(0.5f);
      bool ok = ColourShots(t, *c->mainStates.Get()->GetState<dino::MainGameState>());
      std::filesystem::remove_all(data);
      return ok ? 0 : 1;
    }
    bool ok = true;
    t.Run(1.5f);
    ok &= t.Shot("1_intro");
    t.Run(5.f);
    ok &= t.Shot("2_start");
    auto* c = dino::MainController::Instance();
    c->ShowSelecao();
    t.Run(0.5f);
    ok &= t.Shot("3_selection");
    SceneObject* cards = runtime.Scenes().Active()->Find("SelecaoCanvas/Cards");
    if (auto* pages = cards ? cards->GetComponent<dino::CardPages>() : nullptr;
        pages && pages->Pages() > 1) {
      pages->ShowPage(pages->Pages() - 1);
      ok &= t.Shot("3b_selection_last_page");
      pages->ShowPage(0);
    }
    c->ToggleInstrucoes(true);
    t.Run(1.6f);
    ok &= t.Shot("4_instructions");
    c->ToggleInstrucoes(false);
    c->ShowGame(4);
    t.Run(0.5f);
    for (int i = 0; i < 3; ++i) t.PlaceMarked();
    ok &= t.Shot("5_round");
    WriteRegions(t, *c->mainStates.Get()->GetState<dino::MainGameState>(), "5_round");
    ok &= KeyShots(t);
    for (int i = 0; i < 6; ++i) t.PlaceMarked();
    // The last piece: the finished dinosaur's moment, then the panel.
    t.PlaceMarked(0.5f);
    ok &= t.Shot("6_finished");
    t.Run(1.6f);
    ok &= t.Shot("7_congratulations");
    ok &= LevelShots(t, *c, *c->mainStates.Get()->GetState<dino::MainGameState>());
    ok &= ExtraShots(t, *c);
    ok &= PictureShots(t, *c, data);
    ok &= GalleryShot(t);
    std::filesystem::remove_all(data);
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "screens: %s\n", e.what());
    return 1;
  }
}
