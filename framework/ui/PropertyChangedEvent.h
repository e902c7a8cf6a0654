#pragma once
// Handlers of property changes: (sender, change record).
#include "engine/core/Delegate.h"
#include "engine/core/Object.h"
#include "ui/PropertyChangedEventArgs.h"

namespace dino {

using PropertyChangedEvent = engine::Event<engine::Object*, const PropertyChangedEventArgs&>;

}  // namespace dino
