/*
 * Checks in pixels that camera-plane and overlay canvases agree with the screen, and that the
 * canvas scaler computes the right factor. The parameterised test sends a pointer position through
 * the camera into the world, places a piece there, steps the world, and compares the projected,
 * hit-tested and recorded positions with the pointer. The other tests feed the scaler fixed sizes,
 * or read an overlay canvas's root before and after the screen changes.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HitArea.h"

using namespace engine;
using testing_support::HeadlessWorld;

namespace {

struct Screen {
  const char* name;
  glm::ivec2 size;
};

class CameraCanvas : public ::testing::TestWithParam<Screen> {};

}  // namespace

// A piece set to ScreenToWorld(pointer, 10) under a camera-plane canvas at
// plane distance 10 is drawn under the pointer and takes presses there.
TEST_P(CameraCanvas, PieceStaysUnderThePointer) {
  HeadlessWorld world(GetParam().size);
  auto* camObj = world.Create("Main Camera");
  // The camera stands off the origin in x and y so that a conversion that ignored its position
  // would miss. Its z of -10 plus the plane distance of 10 puts the canvas at z = 0, which the
  // loop checks.
  camObj->GetTransform().SetLocalPosition({3, -2, -10});
  auto* cam = camObj->AddComponent<Camera>();
  cam->SetMain(true);
  ASSERT_EQ(Camera::Main(), cam);

  Canvas* canvas = ui_test::MakeCanvas(world, "board");
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(cam);
  canvas->SetPlaneDistance(10);
  auto* scaler = canvas->OwnerPtr()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);

  auto* piece = ui_test::MakeImage(world, "piece", canvas->OwnerPtr(), {0, 0}, {120, 120});
  auto* rt = piece->OwnerPtr()->GetComponent<RectTransform>();
  rt->SetPivot({0.5f, 0.5f});
  auto* area = piece->OwnerPtr()->AddComponent<HitArea>();
  world.Step();

  glm::vec2 size(GetParam().size);
  // The corner at zero, the centre, an off-centre point and the last pixel: a wrong scale may
  // cancel out at the centre but shows at the edges.
  const glm::vec2 points[] = {{0, 0}, size * 0.5f, {size.x * 0.9f, size.y * 0.2f}, size - 1.f};
  for (glm::vec2 p : points) {
    glm::vec3 w = cam->ScreenToWorld({p, 10.f});
    EXPECT_NEAR(w.z, 0.f, 1e-4f) << "on the canvas plane";
    rt->SetPosition(w);
    world.Step();
    glm::vec3 back = cam->WorldToScreen(rt->Position());
    EXPECT_NEAR(back.x, p.x, 1e-2f) << GetParam().name;
    EXPECT_NEAR(back.y, p.y, 1e-2f) << GetParam().name;
    EXPECT_NEAR(back.z, 10.f, 1e-4f);
    EXPECT_TRUE(area->Contains(p));
    const auto* drawn = world.backend().Recorder().FindSprite("");
    ASSERT_NE(drawn, nullptr);
    glm::vec2 centre = (drawn->Min() + drawn->Max()) * 0.5f;
    EXPECT_NEAR(centre.x, p.x, 1e-2f) << GetParam().name;
    EXPECT_NEAR(centre.y, p.y, 1e-2f) << GetParam().name;
  }
  // The piece keeps its size in reference units: 120 at the reference screen.
  const auto* drawn = world.backend().Recorder().FindSprite("");
  // At 1280 x 720 both axes give 2/3 of the reference, so the 120-unit piece is drawn 80 pixels
  // wide.
  float expected = 120.f * scaler->ComputeScaleFactor(size);
  EXPECT_NEAR(drawn->Max().x - drawn->Min().x, expected, 1e-2f);
  // Keeping the canvas in front of the camera is no change on screen.
  int frames = world.backend().Recorder().FramesDrawn();
  world.Step(3);
  EXPECT_EQ(world.backend().Recorder().FramesDrawn(), frames);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraCanvas,
                         ::testing::Values(Screen{"desktop", {1280, 720}},
                                           Screen{"phone landscape", {2340, 1080}},
                                           Screen{"tablet", {2048, 1536}},
                                           Screen{"phone portrait", {1080, 2340}}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so "phone portrait" becomes "phone_portrait".
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == ' ') c = '_';
                           return n;
                         });

TEST(CanvasScalerMath, MatchesWidthHeightOrABlend) {
  HeadlessWorld world;
  auto* s = world.Create("c")->AddComponent<CanvasScaler>();
  EXPECT_FLOAT_EQ(s->ComputeScaleFactor({2000, 1000}), 1.f) << "constant pixel size";
  s->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  s->SetReferenceResolution({1000, 1000});
  EXPECT_FLOAT_EQ(s->ComputeScaleFactor({2000, 500}), 2.f);
  s->SetMatchWidthOrHeight(1.f);
  EXPECT_FLOAT_EQ(s->ComputeScaleFactor({2000, 500}), 0.5f);
  s->SetMatchWidthOrHeight(0.5f);
  // Width gives 2 and height 0.5; halfway between them the factor is 1, their geometric mean,
  // where a plain average would give 1.25.
  EXPECT_FLOAT_EQ(s->ComputeScaleFactor({2000, 500}), 1.f);
}

TEST(OverlayCanvas, RootFollowsTheScreenAndScaler) {
  HeadlessWorld world({1280, 720});
  Canvas* c = ui_test::MakeCanvas(world, "ui");
  auto* rt = c->OwnerPtr()->GetComponent<RectTransform>();
  EXPECT_EQ(rt->Rect().Size(), glm::vec2(1280, 720));
  auto* scaler = c->OwnerPtr()->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({640, 360});
  // No step comes between setting the scaler and this read: the root must already be 1280 / 2 by
  // 720 / 2.
  EXPECT_EQ(rt->Rect().Size(), glm::vec2(640, 360));
  world.backend().SetScreenSize({720, 1280});  // turned to portrait
  world.Step();
  // The rect is in canvas units, so it is multiplied by the scale factor to get pixels. With the
  // width matched the factor is 720 / 640 = 1.125 and the rect about 640 x 1137.8.
  EXPECT_NEAR(rt->Rect().width * c->ScaleFactor(), 720.f, 1e-2f);
  EXPECT_NEAR(rt->Rect().height * c->ScaleFactor(), 1280.f, 1e-2f);
  EXPECT_EQ(glm::vec2(rt->Position()), glm::vec2(360, 640)) << "centred on the screen";
}
