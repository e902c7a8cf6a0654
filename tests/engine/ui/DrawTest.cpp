/*
 * Checks what reaches the renderer by building small canvases, stepping the headless world and
 * reading the recorded draw calls. Order, colour, corners and the frame count are taken from the
 * recorder, so a change to the scene shows here only after a step. Besides what is drawn and
 * where, the tests check what must be left out and that a frame is drawn only when something
 * changed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "UITestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

using namespace engine;
using testing_support::HeadlessTest;

namespace {

class Drawing : public HeadlessTest {
 protected:
  RecordingRenderer& rec() { return world.backend().Recorder(); }
  static SpriteHandle Sprite(const std::string& name) {
    auto s = std::make_shared<SpriteData>();
    s->name = name;
    s->width = 64;
    s->height = 32;
    return s;
  }
  // Lists the last recorded frame's calls in draw order. Text gets a prefix so that a label cannot
  // be taken for a sprite of the same name.
  std::vector<std::string> SpriteOrder() {
    std::vector<std::string> out;
    for (auto& c : rec().LastFrame().calls)
      out.push_back(c.kind == RecordingRenderer::Call::Kind::Text ? "text:" + c.text : c.sprite);
    return out;
  }
};

}  // namespace

TEST_F(Drawing, FrameDrawsCanvasesByOrderAndGraphicsInTreeOrder) {
  using V = std::vector<std::string>;
  Canvas* top = ui_test::MakeCanvas(world, "top", 10);
  Canvas* bottom = ui_test::MakeCanvas(world, "bottom", 0);
  ui_test::MakeImage(world, "t", top->OwnerPtr(), {0, 0}, {10, 10})->SetSprite(Sprite("T"));
  auto* a = ui_test::MakeImage(world, "a", bottom->OwnerPtr(), {0, 0}, {10, 10});
  a->SetSprite(Sprite("A"));
  auto* b = ui_test::MakeImage(world, "b", bottom->OwnerPtr(), {100, 50}, {40, 20});
  b->SetSprite(Sprite("B"));
  auto* label = world.Create("label", bottom->OwnerPtr())->AddComponent<Text>();
  label->SetText("Hi");
  world.Step();
  // The top canvas was created first yet comes last, since its order of 10 outranks creation
  // order; within a canvas the order is that of the tree.
  EXPECT_EQ(SpriteOrder(), (V{"A", "B", "text:Hi", "T"}));

  const auto* drawnB = rec().FindSprite("B");
  EXPECT_EQ(drawnB->Min(), glm::vec2(100, 50));
  EXPECT_EQ(drawnB->Max(), glm::vec2(140, 70));

  // Sibling order, activation and canvas order all show in the next frame.
  a->OwnerPtr()->MoveToLast();
  world.Step();
  EXPECT_EQ(SpriteOrder(), (V{"B", "text:Hi", "A", "T"}));
  b->OwnerPtr()->SetActive(false);
  top->SetSortingOrder(-5);
  world.Step();
  // -5 now sorts below the bottom canvas's 0, so T is drawn first, and the inactive B leaves no
  // call.
  EXPECT_EQ(SpriteOrder(), (V{"T", "text:Hi", "A"}));
}

TEST_F(Drawing, ColoursAreClampedWhenDrawnAndCanvasGroupsMultiplyAlpha) {
  Canvas* c = ui_test::MakeCanvas(world, "ui");
  auto* panel = world.Create("panel", c->OwnerPtr());
  panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* inner = world.Create("inner", panel);
  inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  auto* img = ui_test::MakeImage(world, "img", inner, {0, 0}, {10, 10});
  img->SetColor({2.f, -1.f, 0.5f, 1.f});
  world.Step();
  EXPECT_EQ(img->GetColor(), Color(2.f, -1.f, 0.5f, 1.f)) << "stored as given";
  const auto& call = rec().LastFrame().calls.at(0);
  // Red 2 is cut to 1 and green -1 raised to 0. Both groups count: 1 x 0.5 x 0.5 gives an alpha of
  // 0.25.
  EXPECT_EQ(call.color, Color(1.f, 0.f, 0.5f, 0.25f));
}

TEST_F(Drawing, RotationAndScaleShapeTheQuad) {
  Canvas* c = ui_test::MakeCanvas(world, "ui");
  auto* img = ui_test::MakeImage(world, "img", c->OwnerPtr(), {500, 500}, {100, 50});
  auto* rt = img->OwnerPtr()->GetComponent<RectTransform>();
  rt->SetLocalEulerAngles({0, 0, 90});
  rt->SetLocalScale({2, 1, 1});
  world.Step();
  const auto& q = rec().LastFrame().calls.at(0).quad;
  // Pivot at the lower-left (500, 500); x axis turned to point up, doubled.
  EXPECT_NEAR(q.corners[1].x, 500.f, 1e-3f);
  // Corner 1 is the lower-right one before turning. Scale applies first, 100 x 2 = 200, then the
  // turn sends it upwards: 500 + 200. In the other order the doubling would miss the width and
  // give 600.
  EXPECT_NEAR(q.corners[1].y, 700.f, 1e-3f);
  EXPECT_NEAR(q.corners[3].x, 450.f, 1e-3f);
  EXPECT_NEAR(q.corners[3].y, 500.f, 1e-3f);
}

// Such corners would reach float-to-int casts in the renderer (undefined behaviour).
TEST_F(Drawing, NonFiniteOrFarOffGeometryIsNotDrawn) {
  Canvas* c = ui_test::MakeCanvas(world, "ui");
  struct Case {
    const char* name;
    std::function<void(RectTransform&)> spoil;
  };
  const Case cases[] = {
      {"extreme anchors make NaN corners",
       [](RectTransform& rt) {
         // Anchors this far apart span 6e38, above the largest float of about 3.4e38, so the size
         // overflows.
         rt.SetAnchorMin({-3e38f, 0});
         rt.SetAnchorMax({3e38f, 1});
         rt.SetPivot({0.5f, 0.5f});
       }},
      {"infinite scale",
       [](RectTransform& rt) {
         // The scale itself is finite; 100 units times 1e38 is not, as a float.
         rt.SetLocalScale({1e38f, 1e38f, 1});
       }},
      {"far off",
       [](RectTransform& rt) {
         // This one stays finite, so a check for NaN and infinity alone would let it through.
         rt.SetAnchoredPosition({1e9f, 0});
       }},
  };
  for (const Case& k : cases) {
    auto* img = ui_test::MakeImage(world, k.name, c->OwnerPtr(), {0, 0}, {100, 100});
    img->SetSprite(Sprite(k.name));
    // The label hangs under the spoilt image and so takes on its geometry; the text must be left
    // out as well as the sprite.
    auto* label =
        world.Create(std::string("text ") + k.name, img->OwnerPtr())->AddComponent<Text>();
    label->SetText(k.name);
    k.spoil(img->GetRectTransform());
  }
  // Drawn after the bad ones, it shows that they are skipped without ending the frame.
  ui_test::MakeImage(world, "fine", c->OwnerPtr(), {0, 0}, {10, 10})->SetSprite(Sprite("fine"));
  world.Step();
  EXPECT_EQ(SpriteOrder(), std::vector<std::string>{"fine"});
}

TEST_F(Drawing, StillScreenDrawsNothingAndEveryVisibleChangeRedraws) {
  Canvas* c = ui_test::MakeCanvas(world, "ui");
  auto* img = ui_test::MakeImage(world, "img", c->OwnerPtr(), {0, 0}, {10, 10});
  auto* text = world.Create("t", c->OwnerPtr())->AddComponent<Text>();
  world.Step();
  int drawn = rec().FramesDrawn();
  world.Step(5);
  EXPECT_EQ(rec().FramesDrawn(), drawn) << "a still screen draws nothing";

  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"colour",
       [&] {
         img->SetColor({1, 0, 0, 1});
       }},
      {"sprite", [&] { img->SetSprite(Sprite("S")); }},
      {"text", [&] { text->SetText("new"); }},
      {"rect size",
       [&] {
         img->GetRectTransform().SetSizeDelta({20, 20});
       }},
      {"anchored position",
       [&] {
         img->GetRectTransform().SetAnchoredPosition({5, 5});
       }},
      {"deactivation", [&] { img->OwnerPtr()->SetActive(false); }},
      {"activation", [&] { img->OwnerPtr()->SetActive(true); }},
      {"sibling order", [&] { img->OwnerPtr()->MoveToLast(); }},
      {"screen size",
       [&] {
         world.backend().SetScreenSize({800, 600});
       }},
  };
  // The rows run in order on one scene, so each starts from what the rows before it left.
  // Activation needs the deactivation before it, and the move to last is a change only because the
  // text is a later sibling. The count must rise by exactly one and then hold, so a change that
  // kept asking for redraws would fail too.
  for (const Change& ch : changes) {
    ch.apply();
    world.Step();
    EXPECT_EQ(rec().FramesDrawn(), drawn + 1) << ch.name;
    drawn = rec().FramesDrawn();
    world.Step();
    EXPECT_EQ(rec().FramesDrawn(), drawn) << ch.name << " settles";
  }
}

// A full-screen fade: a canvas carrying its own image, hung under the camera.
TEST_F(Drawing, CanvasImageCoversTheScreenInOverlayAndIsAPanelInWorldSpace) {
  auto* camObj = world.Create("Main Camera");
  camObj->GetTransform().SetLocalPosition({0, 0, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->SetMain(true);
  ui_test::MakeImage(world, "scene", ui_test::MakeCanvas(world, "game")->OwnerPtr(), {0, 0},
                     {10, 10});

  auto* fadeObj = world.Create("fade");
  auto* canvas = fadeObj->AddComponent<Canvas>();
  canvas->SetSortingOrder(1000);
  fadeObj->SetActive(false);
  fadeObj->GetTransform().SetPosition({0, 0, 1});
  fadeObj->GetComponent<RectTransform>()->SetSizeDelta({10, 10});
  auto* image = fadeObj->AddComponent<Image>();
  image->SetColor({0, 0, 0, 0});
  fadeObj->SetParent(camObj, false);
  fadeObj->SetActive(true);
  image->SetAlpha(1.f);
  world.Step();
  const auto& overlay = rec().LastFrame().calls.back();
  EXPECT_EQ(overlay.color, Color(0, 0, 0, 1)) << "drawn last, above the game canvas";
  // In overlay mode the 10 x 10 size, the z of 1 and the camera parent have no say: the canvas
  // covers the whole screen.
  EXPECT_EQ(overlay.Min(), glm::vec2(0, 0));
  EXPECT_EQ(overlay.Max(), glm::vec2(1920, 1080));

  canvas->SetRenderMode(Canvas::RenderMode::WorldSpace);
  auto* rt = fadeObj->GetComponent<RectTransform>();
  // The rectangle followed the screen until now, so scale, size and position are given again for
  // the world panel.
  rt->SetLocalScale({1, 1, 1});
  rt->SetSizeDelta({10, 10});
  rt->SetLocalPosition({0, 0, 1});
  world.Step();
  // 10 x 10 units in front of a camera showing 10 units of height: the full
  // height. World canvases go under the overlay one now.
  const auto& panel = rec().LastFrame().calls.front();
  EXPECT_EQ(panel.color, Color(0, 0, 0, 1));
  // 1080 pixels over 10 units is 108 pixels a unit, so the panel is 1080 square and centred, from
  // x = 420 to 1500.
  EXPECT_NEAR(panel.Max().y - panel.Min().y, 1080.f, 1e-2f);
  EXPECT_NEAR((panel.Min().x + panel.Max().x) * 0.5f, 960.f, 1e-2f);
}
