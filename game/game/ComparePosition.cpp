/*
 * Keeps track of which pointers are over a place's image: pointer 0 through the flag position, the
 * others as one bit each in extraOver_.
 */
#include "game/ComparePosition.h"

#include "game/DrawingSprites.h"

namespace dino {

void ComparePosition::LoadDesenho(int desenhoIndex, int i) {
  DrawingSprites::SetPieceSprite(Owner(), desenhoIndex, i);
}

// Ids outside 1 to 63 get an empty mask, which avoids an invalid shift and makes IsOver answer
// false for them.
uint64_t ComparePosition::Bit(int pointerId) {
  return pointerId > 0 && pointerId < 64 ? uint64_t{1} << pointerId : 0;
}

bool ComparePosition::IsOver(int pointerId) const {
  return pointerId == 0 ? position : (extraOver_ & Bit(pointerId)) != 0;
}

void ComparePosition::OnExtraPointerEnter(const engine::PointerEventData& e) {
  extraOver_ |= Bit(e.pointerId);
}

void ComparePosition::OnExtraPointerExit(const engine::PointerEventData& e) {
  extraOver_ &= ~Bit(e.pointerId);
}

}  // namespace dino
