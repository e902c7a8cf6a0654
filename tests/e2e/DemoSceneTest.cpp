// The demo scene through the real SDL backend, offscreen: what a person sees.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/Renderer.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/platform/sdl/SyntheticMouse.h"
#include "engine/runtime/Runtime.h"
#include "game/AllTypes.h"
#include "support/PngProbe.h"

using namespace engine;
using testing_support::PngProbe;
using testing_support::Rgb;

namespace {

class DemoScene : public ::testing::Test {
 protected:
  DemoScene() : backend(Options()), runtime(&backend) {
    Log::SetConsoleLevel("error");
    dino::RegisterAllTypes(TypeRegistry::Global());
    runtime.Scenes().SetSynchronousPrepare(true);
    SceneReader::Install(runtime);
    runtime.Scenes().SetBuildList({(AssetLocator::Root() / "scenes" / "Demo.json").string()});
    runtime.Scenes().LoadNow(0);
  }
  ~DemoScene() override { std::filesystem::remove(shot); }

  static SdlBackendOptions Options() {
    SdlBackendOptions o;
    o.offscreen = true;
    o.windowSize = {1280, 720};
    return o;
  }
  PngProbe& Frame() {
    runtime.Step(1.f / 60.f);
    EXPECT_TRUE(backend.GetRenderer()->Screenshot(shot));
    probe.emplace(shot);
    EXPECT_TRUE(probe->ok());
    return *probe;
  }
  static bool IsDinoGreen(Rgb p) { return p.g > 150 && p.r < 150 && p.b < 150; }

  SdlBackend backend;
  Runtime runtime;
  SyntheticMouse mouse{720};
  std::string shot = (std::filesystem::temp_directory_path() /
                      ("dino-demo-" + std::to_string(::getpid()) + ".png"))
                         .string();
  std::optional<PngProbe> probe;
};

}  // namespace

TEST_F(DemoScene, ShowsButtonTextAndDraggedSprite) {
  PngProbe& first = Frame();
  // The button: 420x160 reference pixels, 200 above the bottom centre, at a 2/3 scale.
  Rgb button = first.at(640, 133);
  EXPECT_GT(button.r, 230);
  EXPECT_NEAR(button.g, 140, 12);
  EXPECT_LT(button.b, 70);
  // The title text: dark blue pixels somewhere in its box.
  int dark = 0;
  for (int x = 300; x < 980; x += 2)
    for (int y = 620; y < 700; y += 2)
      if (first.at(x, y).b > 60 && first.at(x, y).r < 80) ++dark;
  EXPECT_GT(dark, 50);
  // The dinosaur head starts left of the centre.
  glm::vec2 start{640 - 500 * 2.f / 3.f, 360};
  EXPECT_TRUE(IsDinoGreen(first.at(static_cast<int>(start.x), static_cast<int>(start.y))));

  // Press on it, then move: the move is drawn in the frame that receives it.
  mouse.Down(start);
  Frame();
  glm::vec2 to{1000, 420};
  mouse.Move(to);
  PngProbe& moved = Frame();
  EXPECT_TRUE(IsDinoGreen(moved.at(1000, 420)));
  EXPECT_FALSE(IsDinoGreen(moved.at(static_cast<int>(start.x), static_cast<int>(start.y))));
  mouse.Up(to);
  Frame();
}
