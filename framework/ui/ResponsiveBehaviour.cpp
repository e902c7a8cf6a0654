#include "ui/ResponsiveBehaviour.h"

namespace dino {

void ResponsiveBehaviour::OnCreate() {
  // Bound to the virtual, so a derived override receives the calls.
  AddOnPropertyChanged(this, &ResponsiveBehaviour::PropertyChanged);
}

void ResponsiveBehaviour::PropertyChanged(engine::Object*, const PropertyChangedEventArgs&) {}

}  // namespace dino
