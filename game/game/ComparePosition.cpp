#include "game/ComparePosition.h"

#include "game/DrawingSprites.h"

namespace dino {

void ComparePosition::LoadDesenho(int desenhoIndex, int i) {
  DrawingSprites::SetPieceSprite(Owner(), desenhoIndex, i);
}

}  // namespace dino
