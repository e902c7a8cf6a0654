#pragma once
// A piece's target place; it knows whether the pointer is over its image.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace dino {

class ComparePosition : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
 public:
  // Not a position: true while the pointer is over this place's image; a
  // piece let go while it is true lands there.
  bool position = false;

  void LoadDesenho(int desenhoIndex, int i);

  void OnPointerEnter(const engine::PointerEventData&) override { position = true; }
  void OnPointerExit(const engine::PointerEventData&) override { position = false; }
};

}  // namespace dino
