#pragma once
// What changed: the property's name and its values before and after.
#include <string>

#include "ui/BoxedValue.h"
#include "ui/EventArgs.h"

namespace dino {

struct PropertyChangedEventArgs : EventArgs {
  explicit PropertyChangedEventArgs(std::string propertyName_)
      : propertyName(std::move(propertyName_)) {}
  PropertyChangedEventArgs(std::string propertyName_, BoxedValue oldValue_, BoxedValue newValue_)
      : propertyName(std::move(propertyName_)),
        oldValue(std::move(oldValue_)),
        newValue(std::move(newValue_)) {}

  std::string propertyName;
  BoxedValue oldValue;
  BoxedValue newValue;
};

}  // namespace dino
