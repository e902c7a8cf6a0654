/*
 * Runs fade routines in a headless world and checks how many frames they take, the overlay's
 * colour and whether it is shown. The fixture makes a main camera and gets the fade singleton; Run
 * steps the world until a routine is done. The overlay hangs under the camera's object, so the
 * last test replaces the camera to see a new overlay made.
 */
#include <gtest/gtest.h>

#include "app/CameraFade.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/HeadlessFixture.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class CameraFadeTest : public HeadlessTest {
 protected:
  engine::Camera* MakeCamera() {
    auto* c = world.Create("Main Camera")->AddComponent<engine::Camera>();
    c->SetMain(true);
    return c;
  }
  // Frames until the routine ends.
  int Run(engine::Routine r) {
    auto handle = fade->StartRoutine(std::move(r));
    int frames = 0;
    // The cap keeps a routine that never ends from hanging the test; the result is then 50.
    while (!handle->IsDone() && frames < 50) {
      world.Step();
      ++frames;
    }
    return frames;
  }
  engine::Image* Img() { return fade->GetCanvas()->GetComponent<engine::Image>(); }

  // Members are initialised in this order, so the camera exists before the fade is first read.
  engine::Camera* camera = MakeCamera();
  CameraFade* fade = CameraFade::Instance();
};

TEST_F(CameraFadeTest, DefaultDurationsAndTheirEnds) {
  fade->fadeColor = engine::Color(0, 0, 0, 0.2f);  // its alpha plays no part
  EXPECT_FLOAT_EQ(fade->fadeDuration, 0.3f);
  // 0.3 s of tween at 0.1 s a frame; the routine goes on in the next frame.
  EXPECT_EQ(Run(fade->FadeOut(-1)), 4);
  EXPECT_TRUE(fade->GetCanvas()->ActiveSelf());
  EXPECT_EQ(Img()->GetColor(), engine::Color(0, 0, 0, 1));

  auto handle = fade->StartRoutine(fade->FadeIn(-1));
  EXPECT_EQ(Img()->GetColor().a, 1.f);  // opaque at once
  world.Step(4);
  EXPECT_TRUE(handle->IsDone());
  EXPECT_FALSE(fade->GetCanvas()->ActiveSelf());
  EXPECT_EQ(Img()->GetColor().a, 0.f);
}

TEST_F(CameraFadeTest, ZeroIsKeptAndFadeToTakesItsDurationLiterally) {
  // Zero is a real duration and not a request for the default, which would take 4 frames.
  EXPECT_EQ(Run(fade->FadeOut(0)), 2);
  EXPECT_EQ(Img()->GetColor().a, 1.f);
  EXPECT_EQ(Run(fade->FadeIn(0)), 2);
  EXPECT_EQ(Img()->GetColor().a, 0.f);

  // At 0.1 s a frame this default would need 50 frames, so ending within 2 shows that -1 was not
  // replaced by it.
  fade->fadeDuration = 5.f;
  EXPECT_LE(Run(fade->FadeTo(engine::Color(1, 0, 0, 0.5f), -1, false)), 2);
  EXPECT_EQ(Img()->GetColor(), engine::Color(1, 0, 0, 0.5f));
  EXPECT_TRUE(fade->GetCanvas()->ActiveSelf());
  // The last argument decides whether the overlay is switched off at the end.
  Run(fade->FadeTo(engine::Color(0, 0, 0, 0), 0.2f, true));
  EXPECT_FALSE(fade->GetCanvas()->ActiveSelf());
}

TEST_F(CameraFadeTest, OverlayIsReusedAndRebuiltUnderTheNextCamera) {
  engine::SceneObject* first = fade->GetCanvas();
  EXPECT_EQ(first->Parent(), &camera->Owner());
  EXPECT_EQ(fade->GetCanvas(), first);
  EXPECT_FALSE(first->ActiveSelf());
  Run(fade->FadeOut(-1));
  EXPECT_EQ(fade->GetCanvas(), first);

  // The overlay goes with its parent, so first must not be used from here on.
  rt().DestroyImmediate(&camera->Owner());
  engine::Camera* next = MakeCamera();
  Run(fade->FadeIn(-1));
  engine::SceneObject* rebuilt = fade->GetCanvas();
  EXPECT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->Parent(), &next->Owner());
  EXPECT_EQ(rebuilt->GetComponent<engine::Canvas>()->SortingOrder(), 1000);
  EXPECT_FALSE(rebuilt->ActiveSelf());
}

}  // namespace
