#pragma once
// A number that announces each change: the gallery's observable value.
#include "ui/ObservableBehaviour.h"

namespace dino {

class TapCounter : public ObservableBehaviour {
 public:
  int Count() const { return count_; }
  // Raises OnPropertyChanged ("count") when the number changes.
  void SetCount(int count) { SetProperty(count_, count, "count"); }
  void Increment() { SetCount(count_ + 1); }

 private:
  int count_ = 0;
};

}  // namespace dino
