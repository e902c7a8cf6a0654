// The gallery scene through the real SDL backend, offscreen: what a person sees.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/ui/Text.h"
#include "game/AllTypes.h"
#include "support/PngProbe.h"

using namespace engine;
using testing_support::PngProbe;
using testing_support::Rgb;

namespace {

class GalleryScene : public ::testing::Test {
 protected:
  GalleryScene() : backend(Options()), runtime(&backend) {
    Log::SetConsoleLevel("error");
    dino::RegisterAllTypes(TypeRegistry::Global());
    runtime.Scenes().SetSynchronousPrepare(true);
    SceneReader::Install(runtime);
    runtime.Scenes().SetBuildList({(AssetLocator::Root() / "scenes" / "Gallery.json").string()});
    runtime.Scenes().LoadNow(0);
  }
  ~GalleryScene() override { std::filesystem::remove(shot); }

  static SdlBackendOptions Options() {
    SdlBackendOptions o;
    o.offscreen = true;
    o.windowSize = {1280, 720};
    return o;
  }
  // A left click at reference-resolution coordinates (1920 x 1080 shown at 2/3).
  void Click(glm::vec2 ref) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.x = static_cast<int>(ref.x * 2 / 3);
      e.button.y = 720 - 1 - static_cast<int>(ref.y * 2 / 3);
      e.button.button = SDL_BUTTON_LEFT;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.button.clicks = 1;
      SDL_PushEvent(&e);
      Run(1);
    }
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) runtime.Step(1.f / 60.f);
  }
  PngProbe& Frame() {
    runtime.RequestRedraw();
    runtime.Step(1.f / 60.f);
    EXPECT_TRUE(backend.GetRenderer()->Screenshot(shot));
    probe.emplace(shot);
    EXPECT_TRUE(probe->ok());
    return *probe;
  }
  Rgb At(glm::vec2 ref) {
    return probe->at(static_cast<int>(ref.x * 2 / 3), static_cast<int>(ref.y * 2 / 3));
  }
  SceneObject* Find(const std::string& path) {
    auto slash = path.find('/');
    for (SceneObject* r : runtime.Scenes().Active()->Roots())
      if (r->Name() == path.substr(0, slash)) return r->Find(path.substr(slash + 1));
    return nullptr;
  }
  std::string FirstItem() {
    SceneObject* list = Find("Canvas/PagedList");
    if (!list || list->ChildCount() == 0) return {};
    return list->Child(0)->Find("Text")->GetComponent<Text>()->GetText();
  }

  SdlBackend backend;
  Runtime runtime;
  std::string shot = (std::filesystem::temp_directory_path() /
                      ("dino-gallery-" + std::to_string(::getpid()) + ".png"))
                         .string();
  std::optional<PngProbe> probe;
};

void ExpectColour(Rgb got, Rgb want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 6) << what;
  EXPECT_NEAR(got.g, want.g, 6) << what;
  EXPECT_NEAR(got.b, want.b, 6) << what;
}

}  // namespace

TEST_F(GalleryScene, ShowsEachPieceWorking) {
  Run(60);  // the list fades in over 0.65 s
  Frame();
  // Colour behaviours: the normal background of each asset, near a corner.
  ExpectColour(At({620 + 250 + 10, 810}), {41, 128, 186}, "primary button");
  ExpectColour(At({620 + 500 + 10, 810}), {242, 115, 26}, "accent button");
  ExpectColour(At({620 + 10, 810}), {245, 245, 245}, "default button");
  // The toggle that is on shows the highlighted look, the others normal.
  ExpectColour(At({620 + 250 + 10, 380}), {255, 148, 51}, "selected toggle");
  ExpectColour(At({620 + 10, 380}), {242, 115, 26}, "toggle off");
  // The menu is closed: the detail covers the page.
  ExpectColour(At({300, 200}), {252, 247, 230}, "detail");
  // The paged list: first page, five items and four dividers.
  EXPECT_EQ(Find("Canvas/PagedList")->ChildCount(), 9u);
  EXPECT_EQ(FirstItem(), "Item 1");
  ExpectColour(At({1640, 890}), {41, 128, 186}, "first item");

  // A click on the small toggle turns it on and the medium one off.
  Click({620 + 100, 410});
  Run(20);
  Frame();
  ExpectColour(At({620 + 250 + 10, 380}), {242, 115, 26}, "medium now off");

  // The menu button slides the master in over 0.65 s.
  Click({60, 1020});
  Run(50);
  Frame();
  ExpectColour(At({300, 200}), {31, 51, 89}, "master");

  // Next page: items 6 to 10 after the fades.
  Click({1840, 175});
  Run(90);
  EXPECT_EQ(FirstItem(), "Item 6");
}
