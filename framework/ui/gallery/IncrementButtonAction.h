#pragma once
// Adds one to a TapCounter on each click of its CustomButton.
#include "engine/core/Object.h"
#include "ui/CustomButtonAction.h"
#include "ui/gallery/TapCounter.h"

namespace dino {

class IncrementButtonAction : public CustomButtonAction {
 public:
  engine::Ref<TapCounter> counter;

  void Execute() override {
    if (TapCounter* c = counter.Get()) c->Increment();
  }
};

}  // namespace dino
