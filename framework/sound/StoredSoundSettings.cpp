#include "sound/StoredSoundSettings.h"

#include "sound/AudioToggleButtonAction.h"
#include "sound/MusicToggleButtonAction.h"

namespace dino {

void StoredSoundSettings::OnBeforeFirstFrame() {
  AudioToggleButtonAction::ApplyStored();
  if (music) MusicToggleButtonAction::ApplyStored(music.Get());
}

}  // namespace dino
