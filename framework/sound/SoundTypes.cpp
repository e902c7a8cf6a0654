/*
 * Ties the names used in scene files and data assets to the sound classes and their fields. The
 * names are plain strings, so renaming a C++ member does not change them, while changing a string
 * here changes what data must say.
 */
#include "sound/SoundTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "sound/AudioToggleButtonAction.h"
#include "sound/MusicToggleButtonAction.h"
#include "sound/SFX.h"
#include "sound/SFXButtonAction.h"
#include "sound/SFXData.h"
#include "sound/StoredSoundSettings.h"

namespace dino {

void RegisterSoundTypes(engine::TypeRegistry& reg) {
  using T = SFXData::Type;
  // The numbers come from the enum itself, so only the names are repeated here.
  reg.Enum<T>("SFXData.Type", {{"ButtonDefault", T::ButtonDefault},
                               {"Positive", T::Positive},
                               {"Negative", T::Negative},
                               {"Win", T::Win},
                               {"ToggleMenu", T::ToggleMenu}});
  reg.Asset<SFXData>("SFXData")
      .Field("buttonDefaultSound", &SFXData::buttonDefaultSound)
      .Field("positiveSound", &SFXData::positiveSound)
      .Field("negativeSound", &SFXData::negativeSound)
      .Field("winSound", &SFXData::winSound)
      .Field("popSound", &SFXData::popSound);
  // audioSource is left out, because OnCreate assigns it a newly added source.
  reg.Component<SFX>("SFX").Field("settings", &SFX::settings);
  reg.Component<SFXButtonAction>("SFXButtonAction")
      .Base<ButtonAction>()
      .Field("type", &SFXButtonAction::type);
  // isPlaying is no field: it is static and read from the stored settings. An image left unset is
  // looked up on the button's own object.
  reg.Component<AudioToggleButtonAction>("AudioToggleButtonAction")
      .Base<ButtonAction>()
      .Field("audioOnSprite", &AudioToggleButtonAction::audioOnSprite)
      .Field("audioOffSprite", &AudioToggleButtonAction::audioOffSprite)
      .Field("image", &AudioToggleButtonAction::image);
  // audioSource may stay empty; a click then changes only the flag, its stored value and the
  // picture.
  reg.Component<MusicToggleButtonAction>("MusicToggleButtonAction")
      .Base<ButtonAction>()
      .Field("audioSource", &MusicToggleButtonAction::audioSource)
      .Field("audioOnSprite", &MusicToggleButtonAction::audioOnSprite)
      .Field("audioOffSprite", &MusicToggleButtonAction::audioOffSprite)
      .Field("image", &MusicToggleButtonAction::image);
  reg.Component<StoredSoundSettings>("StoredSoundSettings")
      .Field("music", &StoredSoundSettings::music);
}

}  // namespace dino
