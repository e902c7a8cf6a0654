/*
 * Gives the registry the text names and members of the application's controller, settings, scene
 * controllers and camera fade. RegisterApplicationFrame in FrameworkTypes.cpp lists the same
 * entries, so a member added to one table must be added to the other to be known through both.
 */
#include "app/AppTypes.h"

#include "app/ApplicationController.h"
#include "app/ApplicationSettings.h"
#include "app/CameraFade.h"
#include "app/IntroController.h"
#include "app/SceneController.h"
#include "engine/assets/TypeRegistry.h"

namespace dino {

void RegisterAppTypes(engine::TypeRegistry& reg) {
  using AC = ApplicationController;
  reg.Enum<AC::Scenes>("ApplicationController.Scenes",
                       {{"Intro", AC::Scenes::Intro}, {"Main", AC::Scenes::Main}});
  // LoadScene and Back have two overloads each, so the casts are needed to pick one.
  reg.Component<AC>("ApplicationController")
      .Method("LoadFirstScene", &AC::LoadFirstScene)
      .Method("LoadScene", static_cast<void (AC::*)(int)>(&AC::LoadScene))
      .Method("Back", static_cast<void (AC::*)()>(&AC::Back));
  reg.Asset<ApplicationSettings>("ApplicationSettings")
      .Field("firstScene", &ApplicationSettings::firstScene);
  reg.Component<SceneController>("SceneController")
      .Field("autoFadeIn", &SceneController::autoFadeIn);
  reg.Component<IntroController>("IntroController");
  reg.Component<CameraFade>("CameraFade")
      .Field("fadeColor", &CameraFade::fadeColor)
      .Field("fadeDuration", &CameraFade::fadeDuration);
}

}  // namespace dino
