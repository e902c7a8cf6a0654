#include "sound/MusicToggleButtonAction.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "sound/StoredSwitch.h"

namespace dino {

void MusicToggleButtonAction::FindObjects() {
  ButtonAction::FindObjects();
  if (!image) image = Owner().GetComponent<engine::Image>();
}

void MusicToggleButtonAction::OnBeforeFirstFrame() {
  isPlaying = StoredSwitch::Read(kStoredKey);
  engine::Runtime* rt = GetRuntime();
  if (rt && rt->IsPlaying() && audioSource) {
    if (isPlaying)
      audioSource->Play();
    else
      audioSource->Stop();
  }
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
