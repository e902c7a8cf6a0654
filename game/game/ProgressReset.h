#pragma once
// A hidden corner where a grown-up clears the stored progress by holding a
// finger down for a few seconds; a tap or a short press does nothing.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"

namespace dino {

class ProgressBadges;

class ProgressReset : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
 public:
  float holdSeconds = 3.f;
  // Updated after a reset.
  engine::Ref<ProgressBadges> badges;

  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override { pressing_ = false; }
  void OnFrame() override;
  void OnDisable() override { pressing_ = false; }

 private:
  bool pressing_ = false;
  float held_ = 0.f;
};

}  // namespace dino
