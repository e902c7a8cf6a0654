/*
 * Registers the framework's components, data assets and enums under text names, in four groups:
 * application frame, states, UI toolkit and sound. RegisterFrameworkTypes is the entry and runs
 * the groups one after another on the same registry. Members are given by address, so renaming or
 * removing one in C++ stops the build here, while its text name changes just when the string is
 * edited.
 */
#include "app/FrameworkTypes.h"

#include "app/ApplicationController.h"
#include "app/ApplicationSettings.h"
#include "app/CameraFade.h"
#include "app/IntroController.h"
#include "app/SceneController.h"
#include "engine/assets/TypeRegistry.h"
#include "sound/AudioToggleButtonAction.h"
#include "sound/MusicToggleButtonAction.h"
#include "sound/SFX.h"
#include "sound/SFXButtonAction.h"
#include "sound/SFXData.h"
#include "sound/StoredSoundSettings.h"
#include "states/BaseCanvasState.h"
#include "states/FadeCanvasStateTransition.h"
#include "states/StateMachine.h"
#include "ui/ButtonAction.h"
#include "ui/CustomUIBehaviour.h"
#include "ui/FloatingMenuController.h"
#include "ui/FloatingMenuToggleButtonAction.h"
#include "ui/ObservableBehaviour.h"
#include "ui/ObservableUIBehaviour.h"
#include "ui/ResponsiveBehaviour.h"

namespace dino {

namespace {

void RegisterApplicationFrame(engine::TypeRegistry& reg) {
  using AC = ApplicationController;
  reg.Enum<AC::Scenes>("ApplicationController.Scenes",
                       {{"Intro", AC::Scenes::Intro}, {"Main", AC::Scenes::Main}});
  // Of the two Back overloads, the one without arguments is offered by name; the one with a
  // fallback scene is not. LoadScene is the int version, so a caller gives a build index, such as
  // 1 for Main.
  reg.Component<AC>("ApplicationController")
      .Method("LoadFirstScene", &AC::LoadFirstScene)
      .Method("LoadScene", static_cast<void (AC::*)(int)>(&AC::LoadScene))
      .Method("Back", static_cast<void (AC::*)()>(&AC::Back));
  // With firstScene left at Intro, the controller starts with Main.
  reg.Asset<ApplicationSettings>("ApplicationSettings")
      .Field("firstScene", &ApplicationSettings::firstScene);
  reg.Component<SceneController>("SceneController")
      .Field("autoFadeIn", &SceneController::autoFadeIn);
  reg.Component<IntroController>("IntroController");
  // The alpha of fadeColor has no effect in FadeOut and FadeIn, which set their own. fadeDuration
  // is used when one of those two gets a negative duration. ApplicationController::OnCreate may
  // overwrite the colour with black.
  reg.Component<CameraFade>("CameraFade")
      .Field("fadeColor", &CameraFade::fadeColor)
      .Field("fadeDuration", &CameraFade::fadeDuration);
}

void RegisterStates(engine::TypeRegistry& reg) {
  reg.Component<State>("State");
  reg.Component<StateMachine>("StateMachine");
  // State is registered just above, ahead of this type that names it as base.
  reg.Component<BaseCanvasState>("BaseCanvasState")
      .Base<State>()
      .Field("canvas", &BaseCanvasState::canvas)
      .Field("transition", &BaseCanvasState::transition);
  // The transitions are data assets, not components, and have no fields in this table.
  reg.Asset<BaseCanvasStateTransition>("BaseCanvasStateTransition");
  reg.Asset<FadeCanvasStateTransition>("FadeCanvasStateTransition");
}

void RegisterToolkit(engine::TypeRegistry& reg) {
  reg.Component<CustomUIBehaviour>("CustomUIBehaviour");
  // Execute is listed once, here. The button actions further down, in this group and in the sound
  // group, name ButtonAction as their base instead of listing it again.
  reg.Component<ButtonAction>("ButtonAction")
      .Base<CustomUIBehaviour>()
      .Field("button", &ButtonAction::button)
      .Method("Execute", &ButtonAction::Execute);
  reg.Component<ObservableUIBehaviour>("ObservableUIBehaviour");
  reg.Component<ObservableBehaviour>("ObservableBehaviour");
  reg.Component<ResponsiveBehaviour>("ResponsiveBehaviour").Base<ObservableBehaviour>();
  // ToggleMenu is overloaded; the cast picks the version without arguments.
  reg.Component<FloatingMenuController>("FloatingMenuController")
      .Base<ObservableUIBehaviour>()
      .Field("rectTransform", &FloatingMenuController::rectTransform)
      .Method("ToggleMenu",
              static_cast<void (FloatingMenuController::*)()>(&FloatingMenuController::ToggleMenu));
  reg.Component<FloatingMenuToggleButtonAction>("FloatingMenuToggleButtonAction")
      .Base<ButtonAction>();
}

void RegisterSound(engine::TypeRegistry& reg) {
  using T = SFXData::Type;
  reg.Enum<T>("SFXData.Type", {{"ButtonDefault", T::ButtonDefault},
                               {"Positive", T::Positive},
                               {"Negative", T::Negative},
                               {"Win", T::Win},
                               {"ToggleMenu", T::ToggleMenu}});
  // The sounds are separate fields, not keyed by SFXData.Type, and the names do not pair up
  // throughout: popSound has no type called Pop, and ToggleMenu has no sound called
  // toggleMenuSound. A new type therefore needs its row in the enum table, and a new sound its own
  // field here.
  reg.Asset<SFXData>("SFXData")
      .Field("buttonDefaultSound", &SFXData::buttonDefaultSound)
      .Field("positiveSound", &SFXData::positiveSound)
      .Field("negativeSound", &SFXData::negativeSound)
      .Field("winSound", &SFXData::winSound)
      .Field("popSound", &SFXData::popSound);
  reg.Component<SFX>("SFX").Field("settings", &SFX::settings);
  reg.Component<SFXButtonAction>("SFXButtonAction")
      .Base<ButtonAction>()
      .Field("type", &SFXButtonAction::type);
  reg.Component<AudioToggleButtonAction>("AudioToggleButtonAction")
      .Base<ButtonAction>()
      .Field("audioOnSprite", &AudioToggleButtonAction::audioOnSprite)
      .Field("audioOffSprite", &AudioToggleButtonAction::audioOffSprite)
      .Field("image", &AudioToggleButtonAction::image);
  // Lists an audioSource besides the sprites and image that AudioToggleButtonAction also has.
  reg.Component<MusicToggleButtonAction>("MusicToggleButtonAction")
      .Base<ButtonAction>()
      .Field("audioSource", &MusicToggleButtonAction::audioSource)
      .Field("audioOnSprite", &MusicToggleButtonAction::audioOnSprite)
      .Field("audioOffSprite", &MusicToggleButtonAction::audioOffSprite)
      .Field("image", &MusicToggleButtonAction::image);
  reg.Component<StoredSoundSettings>("StoredSoundSettings")
      .Field("music", &StoredSoundSettings::music);
}

}  // namespace

// The toolkit goes in ahead of the sound group, whose button actions name ButtonAction as their
// base.
void RegisterFrameworkTypes(engine::TypeRegistry& registry) {
  RegisterApplicationFrame(registry);
  RegisterStates(registry);
  RegisterToolkit(registry);
  RegisterSound(registry);
}

}  // namespace dino
