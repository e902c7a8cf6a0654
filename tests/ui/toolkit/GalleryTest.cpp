// The gallery scene through the real SDL backend, offscreen: what a person sees
// and what each piece of the toolkit does there.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

#include "ToolkitTestScene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/SceneReader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSystem.h"
#include "engine/platform/AssetLocator.h"
#include "engine/platform/Sprite.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/AllTypes.h"
#include "support/PngProbe.h"
#include "ui/CustomButtonBehaviour.h"
#include "ui/NavigationPage.h"
#include "ui/gallery/OrientationLayout.h"

using namespace engine;
using testing_support::PngProbe;
using testing_support::Rgb;

namespace {

// Relative luminance and contrast ratio as accessibility guidelines define them.
double Luminance(double r, double g, double b) {
  auto lin = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double l1, double l2) {
  return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}
double Luminance(Rgb c) { return Luminance(c.r / 255.0, c.g / 255.0, c.b / 255.0); }
double Luminance(const Color& c) { return Luminance(c.r, c.g, c.b); }

struct Box {
  float x, y, w, h;  // content coordinates, from the lower-left
};

// The gallery at a window size; content coordinates are those of the scene
// (panels of 960 x 1080, side by side in landscape).
class Gallery {
 public:
  explicit Gallery(glm::ivec2 window) : backend(Options(window)), runtime(&backend) {
    Log::SetConsoleLevel("error");
    dino::RegisterAllTypes(TypeRegistry::Global());
    runtime.Scenes().SetSynchronousPrepare(true);
    SceneReader::Install(runtime);
    runtime.Scenes().SetBuildList({(AssetLocator::Root() / "scenes" / "Gallery.json").string()});
    runtime.Scenes().LoadNow(0);
    Run(60);  // the paged list fades in over 0.65 s
  }
  ~Gallery() { std::filesystem::remove(shot); }

  static SdlBackendOptions Options(glm::ivec2 window) {
    SdlBackendOptions o;
    o.offscreen = true;
    o.windowSize = window;
    return o;
  }
  // At 1280 x 720 the content is shown at 2/3, from the lower-left corner.
  static glm::ivec2 Pixel(glm::vec2 p) {
    return {static_cast<int>(p.x * 2 / 3), static_cast<int>(p.y * 2 / 3)};
  }
  void Click(glm::vec2 p) {
    glm::ivec2 px = Pixel(p);
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.button.x = px.x;
      e.button.y = 720 - 1 - px.y;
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
  Rgb At(glm::vec2 p) {
    glm::ivec2 px = Pixel(p);
    return probe->at(px.x, px.y);
  }
  // The best contrast between any pixel of the box's middle and its corner
  // (the background): the label's core against what it stands on.
  double LabelContrast(Box b) {
    double bg = Luminance(At({b.x + 5, b.y + 5})), best = 1;
    for (float y = b.y + b.h * 0.25f; y < b.y + b.h * 0.75f; y += 1.5f)
      for (float x = b.x + 10; x < b.x + b.w - 10; x += 1.5f)
        best = std::max(best, Contrast(bg, Luminance(At({x, y}))));
    return best;
  }
  SceneObject* Find(const std::string& path) {
    auto slash = path.find('/');
    for (SceneObject* r : runtime.Scenes().Active()->Roots())
      if (r->Name() == path.substr(0, slash)) return r->Find(path.substr(slash + 1));
    return nullptr;
  }
  std::string TextOf(const std::string& path) {
    SceneObject* o = Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->GetText() : "<no text at " + path + ">";
  }
  RectTransform* RectOf(const std::string& path) {
    SceneObject* o = Find(path);
    return o ? dynamic_cast<RectTransform*>(&o->GetTransform()) : nullptr;
  }
  std::string FirstItem() {
    SceneObject* list = Find("Canvas/Content/Pages/PagedList");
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

constexpr const char* kTools = "Canvas/Content/Tools/";
constexpr const char* kPages = "Canvas/Content/Pages/";
constexpr float kPagesX = 960;

// The check mark of toggle i: white and dark ink where there is none otherwise.
bool CheckShown(Gallery& g, int i) {
  Rgb c = g.At({30 + 300.f * i + 44, 300});
  return c.r > 200 && c.g > 200 && c.b > 200;
}

void ExpectColour(Rgb got, Rgb want, const char* what) {
  EXPECT_NEAR(got.r, want.r, 6) << what;
  EXPECT_NEAR(got.g, want.g, 6) << what;
  EXPECT_NEAR(got.b, want.b, 6) << what;
}

}  // namespace

TEST(GalleryLooks, EveryColourBehaviourIsReadableInEveryState) {
  dino::RegisterAllTypes(TypeRegistry::Global());
  for (const char* name :
       {"DefaultButtonColors", "PrimaryButtonColors", "AccentButtonColors", "QuietButtonColors"}) {
    auto look = Assets::Load<dino::CustomButtonBehaviour>(name);
    ASSERT_NE(look, nullptr) << name;
    for (auto [state, colours] : {std::pair{"normal", &look->normal},
                                  {"highlighted", &look->highlighted},
                                  {"pressed", &look->pressed},
                                  {"disabled", &look->disabled}})
      EXPECT_GE(
          Contrast(Luminance(colours->foregroundColor()), Luminance(colours->backgroundColor())),
          4.5)
          << name << " " << state;
  }
}

TEST(GalleryLooks, LabelsOnScreenAreReadableAndTheToggleThatIsOnIsMarked) {
  Gallery g({1280, 720});
  g.Frame();
  for (int i = 0; i < 4; ++i) {
    float x = 30 + 230.f * i;
    EXPECT_GE(g.LabelContrast({x, 790, 210, 100}), 4.5) << "button " << i;
    EXPECT_GE(g.LabelContrast({x, 680, 210, 90}), 4.5) << "disabled button " << i;
  }
  for (int i = 0; i < 3; ++i)
    EXPECT_GE(g.LabelContrast({30 + 300.f * i + 90, 260, 190, 100}), 4.5) << "toggle " << i;
  EXPECT_GE(g.LabelContrast({30, 50, 260, 100}), 4.5) << "tap button";

  // Only the toggle that is on carries the check, on a far darker face.
  EXPECT_FALSE(CheckShown(g, 0));
  EXPECT_TRUE(CheckShown(g, 1));
  EXPECT_FALSE(CheckShown(g, 2));
  EXPECT_GE(Contrast(Luminance(g.At({30 + 300 + 250, 270})), Luminance(g.At({30 + 250, 270}))),
            3.0);

  // A click on the small toggle moves the mark there.
  g.Click({30 + 150, 310});
  g.Run(30);
  g.Frame();
  EXPECT_TRUE(CheckShown(g, 0));
  EXPECT_FALSE(CheckShown(g, 1));
}

TEST(GalleryWorks, EachPieceDoesItsJob) {
  Gallery g({1280, 720});

  // A CustomButtonAction adds one to an observable number; the label follows live.
  EXPECT_EQ(g.TextOf(std::string(kTools) + "TapCount"), "Taps: 0");
  g.Click({160, 100});
  g.Click({160, 100});
  EXPECT_EQ(g.TextOf(std::string(kTools) + "TapCount"), "Taps: 2");

  // The navigation page: push shows the pushed page, pop brings home back.
  const std::string nav = std::string(kPages) + "NavigationFrame/Navigation";
  auto* navigation = g.Find(nav)->GetComponent<dino::NavigationPage>();
  glm::vec2 navButton{kPagesX + 490 + 150, 500 + 90};
  g.Click(navButton);
  EXPECT_EQ(navigation->CurrentPage(), g.RectOf(nav + "/Details"));
  EXPECT_TRUE(g.Find(nav + "/Details")->ActiveInHierarchy());
  EXPECT_FALSE(g.Find(nav + "/Home")->ActiveInHierarchy());
  g.Click(navButton);
  EXPECT_EQ(navigation->CurrentPage(), nullptr);
  EXPECT_TRUE(g.Find(nav + "/Home")->ActiveInHierarchy());
  EXPECT_FALSE(g.Find(nav + "/Details")->ActiveInHierarchy());

  // The list container shows its six labels with dividers between; the
  // auto-sized box around it has grown to hold them all.
  SceneObject* list = g.Find(std::string(kPages) + "ListBox/DinoList");
  ASSERT_EQ(list->ChildCount(), 11u);
  EXPECT_EQ(list->Child(10)->Find("Text")->GetComponent<Text>()->GetText(), "Duck-bill");
  EXPECT_GE(g.RectOf(std::string(kPages) + "ListBox")->Rect().height, 6 * 44.f);

  // The auto-sized panel grows with its text, and shrinks when it starts over.
  auto* box = g.RectOf(std::string(kPages) + "GrowBox");
  float before = box->Rect().width;
  glm::vec2 longer{kPagesX + 640 + 130, 170};
  g.Click(longer);
  g.Run(10);
  EXPECT_EQ(g.TextOf(std::string(kPages) + "GrowBox/Words"), "Rawr! Rawr!");
  float grown = box->Rect().width;
  EXPECT_GT(grown, before + 40);
  g.Click(longer);
  g.Click(longer);
  g.Run(10);
  EXPECT_NEAR(box->Rect().width, before, 1);

  // The master-detail page: closed, the detail fills it; the menu button
  // slides the master in over 0.65 s.
  g.Frame();
  ExpectColour(g.At({kPagesX + 200, 700}), {252, 247, 230}, "detail");
  g.Click({kPagesX + 62, 938});
  g.Run(50);
  g.Frame();
  ExpectColour(g.At({kPagesX + 200, 700}), {26, 41, 77}, "master");

  // The paged list: five items a page; next shows items 6 to 10 after the fades.
  EXPECT_EQ(g.Find(std::string(kPages) + "PagedList")->ChildCount(), 9u);
  EXPECT_EQ(g.FirstItem(), "Item 1");
  g.Click({kPagesX + 230, 55});
  g.Run(90);
  EXPECT_EQ(g.FirstItem(), "Item 6");
}

TEST(GalleryWorks, StacksThePanelsInPortraitAndSetsThemSideBySideInLandscape) {
  {
    Gallery g({1280, 720});
    EXPECT_EQ(g.TextOf(std::string(kTools) + "Orientation"), "Landscape: side by side");
    EXPECT_EQ(g.RectOf("Canvas/Content/Pages")->AnchoredPosition(), glm::vec2(960, 0));
  }
  Gallery g({720, 1280});
  EXPECT_EQ(g.TextOf(std::string(kTools) + "Orientation"), "Portrait: stacked");
  EXPECT_EQ(g.RectOf("Canvas/Content/Tools")->AnchoredPosition(), glm::vec2(0, 1080));
  EXPECT_EQ(g.RectOf("Canvas/Content/Pages")->AnchoredPosition(), glm::vec2(0, 0));
  // Scaled up to fill the narrow screen's width.
  EXPECT_GT(g.RectOf("Canvas/Content")->LocalScale().x, 1.5f);
}

namespace {

// Turned mid-run, the pair follows the screen at once: the canvas takes the
// new size before the layout decides, in the frame the turn arrives.
TEST(GalleryWorks, ThePanelsFollowTheScreenAsItTurns) {
  testing_support::HeadlessWorld w({1280, 720});
  engine::SceneObject* canvas = toolkit_test::MakeCanvas(w);
  engine::RectTransform* rect = toolkit_test::MakeRect(w, "Pair", canvas, {0, 0}, {1920, 1080});
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  auto* layout = rect->Owner().AddComponent<dino::OrientationLayout>();
  w.Step(2);
  EXPECT_TRUE(layout->Landscape());
  const float landscapeScale = rect->LocalScale().x;
  w.backend().SetScreenSize({720, 1280});
  w.Step();
  EXPECT_FALSE(layout->Landscape());
  EXPECT_NEAR(rect->LocalScale().x, std::min(720.f / 960.f, 1280.f / 2160.f), 1e-3f);
  w.backend().SetScreenSize({1280, 720});
  w.Step();
  EXPECT_TRUE(layout->Landscape());
  EXPECT_FLOAT_EQ(rect->LocalScale().x, landscapeScale);
}

}  // namespace
