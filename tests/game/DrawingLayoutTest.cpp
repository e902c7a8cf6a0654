/*
 * Checks how a drawing's layout reaches the board, the places, the markers and the loose pieces,
 * and how the layout text is parsed. The fixture hangs a DrawingLayout on the round's game state,
 * so entering the game through ShowGame lays out the chosen drawing. The parse tests need no
 * world: they hand text straight to DrawingLayout::Parse and look at the exception or the boxes
 * that come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RoundWorld.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/DrawingLayout.h"
#include "game/DrawingSprites.h"

using namespace dino;
using game_test::RoundWorld;
using testing_support::HeadlessTest;

namespace {

class DrawingLayoutTest : public HeadlessTest {
 protected:
  // The board and the game's link to the layout are set before the first frame, and no drawing is
  // laid out until a test calls ShowGame.
  void SetUp() override {
    auto* boardObj = world.Create("Board", r.gameCanvas);
    board = game_test::Rect(boardObj, {960, 560}, {1000, 800});
    outline = boardObj->AddComponent<engine::Image>();
    outline->SetRaycastTarget(false);
    layout = world.Create("Layout", r.gameCanvas)->AddComponent<DrawingLayout>();
    layout->board = board;
    r.game->drawingLayout = layout;
    world.Step();
  }
  RoundWorld r{world};
  engine::RectTransform* board = nullptr;
  engine::Image* outline = nullptr;
  DrawingLayout* layout = nullptr;
};

// Stops inside the open "pieces" list. A test appends the pieces and then "]}]}" to close the
// list, the drawing, the drawings and the file.
const char* kGood =
    R"({"drawings": [{"index": 2, "width": 1000, "height": 800, "outline": "CONTORNO_2",
  "pieces": [)";

// Numbers the pieces from 1 without a gap, so Pieces(9) is a list that lacks just piece 10.
std::string Pieces(int count) {
  std::string s;
  for (int n = 1; n <= count; ++n)
    s += (n > 1 ? "," : "") + std::string(R"({"number": )") + std::to_string(n) +
         R"(, "x": 10, "y": 20, "width": 100, "height": 50})";
  return s;
}

}  // namespace

TEST_F(DrawingLayoutTest, TheChosenDrawingIsLaidOutWhenTheRoundIsEntered) {
  r.main->ShowGame(2);
  world.Step();
  ASSERT_NE(outline->Sprite(), nullptr) << "art staged in the build";
  EXPECT_EQ(outline->Sprite()->name, "CONTORNO_2");
  engine::Rect area = board->Rect();
  // The board's minimum corner in world space. Subtracting it from a place's centre gives an
  // offset that can be held against the board's width of 1000.
  glm::vec3 boardCorner = board->TransformPoint({area.x, area.y, 0});
  for (int i = 0; i < 10; ++i) {
    auto k = static_cast<size_t>(i);
    // PieceName takes an index from 0, while the sprite names count from 1: index 9 of drawing 5
    // is DESENHO_5_10.
    std::string sprite = DrawingSprites::PieceName(2, i);
    auto* pieceImage = r.pieces[k]->Owner().GetComponent<engine::Image>();
    auto* placeImage = r.places[k]->Owner().GetComponent<engine::Image>();
    ASSERT_NE(pieceImage->Sprite(), nullptr) << sprite;
    EXPECT_EQ(pieceImage->Sprite()->name, sprite);
    EXPECT_EQ(placeImage->Sprite()->name, sprite);

    // The place covers its box: the sprite's natural size at the board's scale of 1.
    auto* placeRect = r.places[k]->Owner().GetComponent<engine::RectTransform>();
    glm::vec2 natural(placeImage->Sprite()->width, placeImage->Sprite()->height);
    EXPECT_NEAR(placeRect->SizeDelta().x, natural.x, 1.f) << sprite;
    EXPECT_NEAR(placeRect->SizeDelta().y, natural.y, 1.f) << sprite;
    glm::vec3 centre = placeRect->Position() - boardCorner;
    EXPECT_GT(centre.x, 0.f);
    EXPECT_LT(centre.x, 1000.f);
    EXPECT_EQ(r.markers[k]->GetTransform().Position(), placeRect->Position())
        << "marker on its place";

    // Loose pieces: finger-sized, aspect kept.
    glm::vec2 size = r.pieces[k]->Owner().GetComponent<engine::RectTransform>()->SizeDelta();
    EXPECT_GE(std::min(size.x, size.y), 160.f - 1e-3f) << sprite;
    EXPECT_NEAR(size.x / size.y, natural.x / natural.y, 0.02f) << sprite;
  }
  // Recorded after the layout, so a restart keeps the pieces where they were laid out.
  EXPECT_EQ(r.game->InitPositions()[0], r.pieces[0]->Owner().GetTransform().Position());

  // A second drawing must replace the sprites of the first. They are read right after ShowGame,
  // with no frame in between.
  r.main->ShowSelecao();
  r.main->ShowGame(5);
  EXPECT_EQ(r.pieces[9]->Owner().GetComponent<engine::Image>()->Sprite()->name, "DESENHO_5_10");
  EXPECT_EQ(outline->Sprite()->name, "CONTORNO_5");
}

TEST_F(DrawingLayoutTest, AnUnknownDrawingIsReportedAndTheRoundStillStarts) {
  // The failure goes to the log and not to the caller: the game screen is entered all the same,
  // and the pieces are left without sprites.
  r.main->ShowGame(42);
  EXPECT_EQ(r.Screen(), r.game);
  EXPECT_TRUE(world.log().Contains("no drawing with index 42"));
  EXPECT_EQ(r.pieces[0]->Owner().GetComponent<engine::Image>()->Sprite(), nullptr);
}

TEST(DrawingLayoutParse, BadFilesNameWhatIsWrong) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {"{not json", "layout.json: not valid JSON"},
      {R"({"pictures": []})", "no \"drawings\" list"},
      {R"({"drawings": [{"index": 1}]})", "no drawing with index 2"},
      {std::string(kGood) + Pieces(9) + "]}]}", "drawing 2: piece 10 missing"},
      {std::string(kGood) + R"({"number": 1, "x": 0, "y": 0, "width": "wide", "height": 5}]}]})",
       "piece 1: \"width\" missing or not a finite number"},
      {std::string(kGood) + R"({"number": 1, "x": 1e39, "y": 0, "width": 5, "height": 5}]}]})",
       "piece 1: \"x\" missing or not a finite number"},
      {std::string(kGood) + R"({"number": 12, "x": 0, "y": 0, "width": 5, "height": 5}]}]})",
       "\"number\" missing or not a whole number 1..10"},
      // 2^32 + 1 is not piece 1.
      {std::string(kGood) +
           R"({"number": 4294967297, "x": 0, "y": 0, "width": 5, "height": 5}]}]})",
       "\"number\" missing or not a whole number 1..10"},
  };
  // Each text breaks one rule, and the message must name the piece or field at fault. 1e39 is a
  // finite double but beyond the largest float, about 3.4e38, so it counts as not finite.
  for (const Case& c : cases) {
    try {
      DrawingLayout::Parse(c.text, "layout.json", 2);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  auto d = DrawingLayout::Parse(std::string(kGood) + Pieces(10) + "]}]}", "layout.json", 2);
  // Boxes are stored from index 0, so boxes[9] is piece 10.
  EXPECT_EQ(d.boxes[9].size, glm::vec2(100, 50));
  EXPECT_EQ(d.outline, "CONTORNO_2");
}

TEST(DrawingLayoutParse, FingerSizeKeepsTheAspect) {
  // The short side is raised to the minimum: 160 / 50 = 3.2, which makes 100x50 into 320x160. A
  // last argument of 0 sets no cap.
  EXPECT_EQ(DrawingLayout::FingerSize({100, 50}, 160, 0), glm::vec2(320, 160));
  EXPECT_EQ(DrawingLayout::FingerSize({300, 200}, 160, 0), glm::vec2(300, 200));
  // A long thin piece keeps within its box beside the board...
  glm::vec2 capped = DrawingLayout::FingerSize({461, 160}, 160, 300);
  // The cap wins over the minimum: the height drops to 300 * 160 / 461, about 104, which is below
  // 160.
  EXPECT_NEAR(capped.x, 300.f, 1e-3f);
  EXPECT_NEAR(capped.y, 300.f * 160.f / 461.f, 1e-3f);
  // ...and its touch area still fits a child's finger.
  EXPECT_EQ(DrawingLayout::TouchSize(capped, 160), glm::vec2(300, 160));
}
