#pragma once
// The application's settings asset, loaded by the name "ApplicationSettings".
#include "app/ApplicationController.h"
#include "engine/assets/DataAsset.h"

namespace dino {

class ApplicationSettings : public engine::DataAsset {
 public:
  // Intro, the default, counts as not set.
  ApplicationController::Scenes firstScene = ApplicationController::Scenes::Intro;
};

}  // namespace dino
