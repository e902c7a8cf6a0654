#pragma once
// An observable component that listens to its own changes.
#include "ui/ObservableBehaviour.h"

namespace dino {

class ResponsiveBehaviour : public ObservableBehaviour {
 protected:
  // Subscribes PropertyChanged for good.
  void OnCreate() override;
  virtual void PropertyChanged(engine::Object* sender, const PropertyChangedEventArgs& args);
};

}  // namespace dino
