/*
 * Applies the stored sound switch, then the music switch only if a source is set.
 */
#include "sound/StoredSoundSettings.h"

#include "sound/AudioToggleButtonAction.h"
#include "sound/MusicToggleButtonAction.h"

namespace dino {

void StoredSoundSettings::OnBeforeFirstFrame() {
  AudioToggleButtonAction::ApplyStored(GetRuntime());
  if (music) MusicToggleButtonAction::ApplyStored(GetRuntime(), music.Get());
}

}  // namespace dino
