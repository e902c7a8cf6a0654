/*
 * Carries a stored on/off flag over to one music source. Before the first frame the flag decides
 * whether the source plays. A click toggles the source by its own state, then flips and stores the
 * flag and redraws.
 */
#include "sound/MusicToggleButtonAction.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "sound/SoundVolumes.h"
#include "sound/StoredSwitch.h"

namespace dino {

void MusicToggleButtonAction::FindObjects() {
  ButtonAction::FindObjects();
  if (!image) image = Owner().GetComponent<engine::Image>();
}

void MusicToggleButtonAction::ApplyStored(engine::Runtime* rt, engine::AudioSource* music) {
  isPlaying = StoredSwitch::Read(kStoredKey);
  // The flag is already read by now, so the picture can follow it even without a source.
  if (!rt || !rt->IsPlaying() || !music) return;
  // Set before Play, so music that starts here starts at the stored gain.
  music->SetVolume(SoundVolumes::MusicGain());
  if (!isPlaying)
    music->Stop();
  else if (!music->IsPlaying())
    music->Play();
}

void MusicToggleButtonAction::OnBeforeFirstFrame() {
  ApplyStored(GetRuntime(), audioSource.Get());
  UpdateLayout();
}

void MusicToggleButtonAction::Execute() {
  ButtonAction::Execute();
  // What to do follows the source; the picture and stored value follow the flag.
  if (audioSource) {
    if (audioSource->IsPlaying())
      audioSource->Stop();
    else
      audioSource->Play();
  }
  isPlaying = !isPlaying;
  StoredSwitch::Write(kStoredKey, isPlaying);
  UpdateLayout();
}

void MusicToggleButtonAction::UpdateLayout() {
  ButtonAction::UpdateLayout();
  if (image) image->SetSprite(isPlaying ? audioOnSprite : audioOffSprite);
}

}  // namespace dino
