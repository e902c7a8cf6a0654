/*
 * Flips one shared flag and turns it into a listener volume: the stored gain when on, zero when
 * off. Execute sets the volume before UpdateLayout, because the picture is chosen from the
 * listener volume and not from the flag.
 */
#include "sound/AudioToggleButtonAction.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "sound/SoundVolumes.h"
#include "sound/StoredSwitch.h"

namespace dino {

void AudioToggleButtonAction::FindObjects() {
  ButtonAction::FindObjects();
  if (!image) image = Owner().GetComponent<engine::Image>();
}

void AudioToggleButtonAction::ApplyStored(engine::Runtime* rt) {
  isPlaying = StoredSwitch::Read(kStoredKey);
  if (rt && rt->IsPlaying())
    engine::AudioListener::SetVolume(isPlaying ? SoundVolumes::SoundGain() : 0.f);
}

void AudioToggleButtonAction::OnBeforeFirstFrame() {
  ApplyStored(GetRuntime());
  UpdateLayout();
}

void AudioToggleButtonAction::Execute() {
  isPlaying = !isPlaying;
  engine::AudioListener::SetVolume(isPlaying ? SoundVolumes::SoundGain() : 0.f);
  StoredSwitch::Write(kStoredKey, isPlaying);
  UpdateLayout();
}

void AudioToggleButtonAction::UpdateLayout() {
  ButtonAction::UpdateLayout();
  // With the switch on but a stored volume of 0, the gain is 0 and the off picture shows.
  if (image)
    image->SetSprite(engine::AudioListener::Volume() == 0.f ? audioOffSprite : audioOnSprite);
}

}  // namespace dino
