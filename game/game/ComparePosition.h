#pragma once
// A piece's target place: its hover flag follows the pointer over its image.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace dino {

class ComparePosition : public engine::Component,
                        public engine::IPointerEnterHandler,
                        public engine::IPointerExitHandler {
 public:
  bool position = false;

  void LoadDesenho(int desenhoIndex, int i);

  void OnPointerEnter(const engine::PointerEventData&) override { position = true; }
  void OnPointerExit(const engine::PointerEventData&) override { position = false; }
};

}  // namespace dino
