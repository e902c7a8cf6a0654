#pragma once
// A plain component whose properties announce their changes.
#include "engine/core/Component.h"
#include "ui/Observable.h"

namespace dino {

class ObservableBehaviour : public Observable<engine::Component> {};

}  // namespace dino
