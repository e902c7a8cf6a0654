#pragma once
// A UI component whose properties announce their changes.
#include "engine/ui/UIBehaviour.h"
#include "ui/Observable.h"

namespace dino {

class ObservableUIBehaviour : public Observable<engine::UIBehaviour> {};

}  // namespace dino
