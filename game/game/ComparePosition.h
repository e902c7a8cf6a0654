#pragma once
// A piece's target place: its hover flag follows the pointer over its image.
// Fingers beyond the first are followed apart, so each finger's piece asks
// about its own finger.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace dino {

class ComparePosition : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler,
                        public engine::IExtraPointerHoverHandler {
 public:
  // Not a position: true while the pointer is over this place's image; a
  // piece let go while it is true lands there.
  bool position = false;

  void LoadDesenho(int desenhoIndex, int i);

  // Pointer `pointerId` is over the place: the flag for the primary pointer
  // (0), the finger's own hover for the others.
  bool IsOver(int pointerId) const;

  void OnPointerEnter(const engine::PointerEventData&) override { position = true; }
  void OnPointerExit(const engine::PointerEventData&) override { position = false; }
  void OnExtraPointerEnter(const engine::PointerEventData& e) override;
  void OnExtraPointerExit(const engine::PointerEventData& e) override;
  void OnDisable() override { extraOver_ = 0; }

 private:
  static uint64_t Bit(int pointerId);
  uint64_t extraOver_ = 0;  // one bit per extra finger over the place
};

}  // namespace dino
