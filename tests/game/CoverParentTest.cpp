/*
 * Puts a 16:9 image under a canvas, changes the screen size again and again, and checks the
 * rectangle that CoverParent gives it. The same objects serve all the sizes, so each pass also
 * shows that the result follows a change of screen and not just the first layout.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/CoverParent.h"
#include "support/HeadlessFixture.h"

using testing_support::HeadlessTest;

namespace {

class CoverParentTest : public HeadlessTest {};

TEST_F(CoverParentTest, ABackgroundCoversEveryWindowShapeKeepingItsProportions) {
  auto* canvasObj = world.Create("Canvas");
  canvasObj->AddComponent<engine::Canvas>();
  auto* bg = world.Create("Background", canvasObj);
  auto* rt = bg->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetSizeDelta({0, 0});
  auto sprite = std::make_shared<engine::SpriteData>();
  sprite->name = "BACKGROUND";
  sprite->width = 1600;
  sprite->height = 900;
  bg->AddComponent<engine::Image>()->SetSprite(sprite);
  bg->AddComponent<dino::CoverParent>();
  // Wide and tall screens make different sides fit. At 2340x1080 the width fits and the height
  // becomes 2340 * 9 / 16 = 1316.25; at 2048x1536 the height fits and the width becomes 1536 * 16
  // / 9 = 2730.7.
  for (glm::ivec2 screen : {glm::ivec2(1920, 1080), glm::ivec2(2340, 1080), glm::ivec2(2048, 1536),
                            glm::ivec2(1080, 2340), glm::ivec2(500, 500)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    world.backend().SetScreenSize(screen);
    world.Step(2);
    engine::Rect r = rt->Rect();
    glm::vec3 centre = rt->Position();
    EXPECT_NEAR(r.width / r.height, 16.f / 9.f, 1e-3f) << "never stretched";
    EXPECT_GE(r.width + 0.01f, static_cast<float>(screen.x));
    EXPECT_GE(r.height + 0.01f, static_cast<float>(screen.y));
    // One side fits exactly: no more is cut off than needed.
    EXPECT_TRUE(std::abs(r.width - screen.x) < 0.01f || std::abs(r.height - screen.y) < 0.01f);
    EXPECT_NEAR(centre.x, screen.x / 2.f, 0.5f);
    EXPECT_NEAR(centre.y, screen.y / 2.f, 0.5f);
  }
}

}  // namespace
