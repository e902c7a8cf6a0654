#pragma once
// Hands the pointer events of its object to a shared ButtonBehaviourData.
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "ui/ButtonBehaviourData.h"

namespace dino {

class ButtonBehaviour : public engine::Component,
                        public engine::IPointerClickHandler,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler {
 public:
  // Designer-set; without one the events go nowhere.
  std::shared_ptr<const ButtonBehaviourData> data;

  void OnEnable() override;
  void OnPointerClick(const engine::PointerEventData& e) override;
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
};

}  // namespace dino
