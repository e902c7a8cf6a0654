/*
 * Tests the paged guide, the looping three-image hint and the component that shows a drawing. The
 * guide's pages are the children of its controller, and the two buttons reach it through onClick
 * subscriptions that last while it is enabled. The hint starts on being enabled and is then driven
 * by frame time alone, so its tests advance the clock and read the alphas.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/InstructionsController.h"
#include "game/PecaInstru.h"
#include "game/SelectDraw.h"
#include "support/HeadlessFixture.h"

using namespace dino;
using testing_support::HeadlessTest;

namespace {

class InstructionsTest : public HeadlessTest {
 protected:
  // The object stays inactive until pages and buttons are in place, because the controller
  // subscribes to the buttons when it is enabled.
  void Build(int pages) {
    auto* o = world.Create("Pages");
    o->SetActive(false);
    controller = o->AddComponent<InstructionsController>();
    for (int i = 0; i < pages; ++i) world.Create("Page" + std::to_string(i), o);
    prev = world.Create("Prev")->AddComponent<engine::Button>();
    next = world.Create("Next")->AddComponent<engine::Button>();
    controller->buttonPrev = prev;
    controller->buttonNext = next;
    o->SetActive(true);
    world.Step();
  }
  // Visible pages and buttons, e.g. "1 <" for page 1 with only the previous button.
  std::string View() const {
    std::string out;
    for (auto* page : controller->Owner().Children())
      if (page->ActiveSelf()) out += std::to_string(page->SiblingIndex());
    if (prev->Owner().ActiveSelf()) out += " <";
    if (next->Owner().ActiveSelf()) out += " >";
    return out;
  }
  InstructionsController* controller = nullptr;
  engine::Button* prev = nullptr;
  engine::Button* next = nullptr;
};

}  // namespace

TEST_F(InstructionsTest, OnePageHidesBothButtons) {
  Build(1);
  EXPECT_EQ(View(), "0");
  // With a single page both steps run into an end and change nothing.
  controller->NextStep();
  controller->PrevStep();
  EXPECT_EQ(View(), "0");
}

TEST_F(InstructionsTest, ThreePagesStopAtTheEnds) {
  Build(3);
  EXPECT_EQ(View(), "0 >");
  controller->PrevStep();
  EXPECT_EQ(View(), "0 >");
  controller->NextStep();
  EXPECT_EQ(View(), "1 < >");
  controller->NextStep();
  EXPECT_EQ(View(), "2 <");
  controller->NextStep();
  EXPECT_EQ(View(), "2 <");
  EXPECT_EQ(controller->Step(), 2);
  // ShowStep does not clamp as the two step methods do: no page has index 7, so none shows, and
  // only the way back is offered.
  controller->ShowStep(7);
  EXPECT_EQ(View(), " <") << "outside the pages hides them all";
}

TEST_F(InstructionsTest, ButtonsPageWhileEnabledAndReopenWhereLeft) {
  Build(3);
  next->onClick();
  EXPECT_EQ(View(), "1 < >");
  controller->Owner().SetActive(false);
  next->onClick();  // unsubscribed while hidden
  controller->Owner().SetActive(true);
  world.Step();
  EXPECT_EQ(controller->Step(), 1) << "the guide reopens where it was left";
  // Moves by one page only. A subscription left over from before the object was hidden would move
  // it twice.
  next->onClick();
  EXPECT_EQ(View(), "2 <");
  prev->onClick();
  EXPECT_EQ(View(), "1 < >");
}

class PecaInstruTest : public HeadlessTest {};

TEST_F(PecaInstruTest, ThreeImagesFadeInTurnAgainAndAgainWithoutAFlash) {
  auto* o = world.Create("Hint");
  o->SetActive(false);
  auto* hint = o->AddComponent<PecaInstru>();
  std::vector<engine::Image*> img;
  for (int k = 0; k < 3; ++k) {
    img.push_back(world.Create("Image", o)->AddComponent<engine::Image>());
    hint->images.emplace_back(img.back());
  }
  auto alphas = [&] {
    return std::vector<float>{img[0]->GetAlpha(), img[1]->GetAlpha(), img[2]->GetAlpha()};
  };
  // Transparent the moment it is enabled, before any frame is drawn.
  o->SetActive(true);
  EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 0}));
  // A frame that takes no time must not move the fade.
  world.Step(1, 0.f);
  EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 0}));
  // One round takes 4 seconds: the first image peaks at 1, the second at 2, the third at 3, and
  // all are gone at 4. Two seconds are run before the checks end and two after, which brings each
  // pass back to a round's start.
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    world.Run(1.f, 0.05f);
    EXPECT_NEAR(img[0]->GetAlpha(), 1.f, 0.11f);
    EXPECT_NEAR(img[1]->GetAlpha(), 0.f, 0.11f);
    world.Run(1.f, 0.05f);
    EXPECT_NEAR(img[0]->GetAlpha(), 0.f, 0.11f);
    EXPECT_NEAR(img[1]->GetAlpha(), 1.f, 0.11f);
    world.Run(2.f, 0.05f);
  }
  // Disabled, the round under way plays to its end and no other follows.
  world.Run(2.f, 0.05f);
  o->SetActive(false);
  world.Run(1.f, 0.05f);
  EXPECT_NEAR(img[2]->GetAlpha(), 1.f, 0.11f);
  // By now 2 + 1 + 3 = 6 seconds have passed since the last round began. Had another followed, it
  // would be 2 seconds in, with the second image at full alpha.
  world.Run(3.f, 0.05f);
  EXPECT_EQ(alphas(), (std::vector<float>{0, 0, 0}));
}

TEST_F(PecaInstruTest, FewerThanThreeImagesWarnsAndPlaysNothing) {
  auto* o = world.Create("Hint");
  o->SetActive(false);
  auto* hint = o->AddComponent<PecaInstru>();
  auto* only = world.Create("Image", o)->AddComponent<engine::Image>();
  hint->images.emplace_back(only);
  o->SetActive(true);
  world.Run(1.f);
  // The image keeps its full alpha: with too few images the hint does not even make them
  // transparent.
  EXPECT_EQ(only->GetAlpha(), 1.f);
  EXPECT_TRUE(world.log().Contains("needs three images"));
}

TEST(SelectDrawTest, DrawningActivatesTheDrawing) {
  testing_support::HeadlessWorld world;
  auto* drawing = world.Create("Drawing");
  drawing->SetActive(false);
  auto* select = world.Create("Select")->AddComponent<SelectDraw>();
  select->draw = drawing;
  select->Drawning();
  EXPECT_TRUE(drawing->ActiveSelf());
}
