/*
 * Checks how sprite names are built from a drawing number and a piece index, then that LoadDesenho
 * on the piece and on the place puts the sprite of that name on the Image beside it.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/ComparePosition.h"
#include "game/DrawingSprites.h"
#include "game/PecaControll.h"
#include "support/HeadlessFixture.h"

using namespace dino;
using testing_support::HeadlessTest;

TEST(DrawingSpritesTest, PieceNamesHaveTwoDigitNumbersAndAPlainDrawingNumber) {
  struct Case {
    int desenho, i;
    const char* name;
  } cases[] = {{12, 9, "DESENHO_12_10"},
               {1, 0, "DESENHO_1_01"},
               {3, 8, "DESENHO_3_09"},
               {3, 9, "DESENHO_3_10"},
               {10, 4, "DESENHO_10_05"}};
  // The index counts from 0 and the name from 1, so (3, 8) ends in 09 and (3, 9) in 10.
  for (const Case& c : cases) EXPECT_EQ(DrawingSprites::PieceName(c.desenho, c.i), c.name);
  EXPECT_EQ(DrawingSprites::OutlineName(4), "CONTORNO_4");
  // The marked place's silhouette, numbered as its piece (the art tool writes these).
  EXPECT_EQ(DrawingSprites::GlowName(7, 0), "GLOW_7_01");
  EXPECT_EQ(DrawingSprites::GlowName(12, 9), "GLOW_12_10");
}

class LoadDesenhoTest : public HeadlessTest {};

TEST_F(LoadDesenhoTest, PieceAndPlaceLoadTheirSpriteAndAMissingNameClearsIt) {
  auto* piece = world.Create("Piece");
  auto* pieceImage = piece->AddComponent<engine::Image>();
  auto* peca = piece->AddComponent<PecaControll>();
  auto* place = world.Create("Place");
  auto* placeImage = place->AddComponent<engine::Image>();
  auto* cmp = place->AddComponent<ComparePosition>();

  // No frame is stepped after these calls: the sprite has to be on the Image as soon as
  // LoadDesenho returns.
  peca->LoadDesenho(1, 0);
  cmp->LoadDesenho(2, 9);
  ASSERT_NE(pieceImage->Sprite(), nullptr);
  EXPECT_EQ(pieceImage->Sprite()->name, "DESENHO_1_01");
  ASSERT_NE(placeImage->Sprite(), nullptr);
  EXPECT_EQ(placeImage->Sprite()->name, "DESENHO_2_10");

  peca->LoadDesenho(12, 9);  // no drawing 12 in the art
  // The piece still held DESENHO_1_01, so null proves the old sprite was dropped.
  EXPECT_EQ(pieceImage->Sprite(), nullptr);
}
