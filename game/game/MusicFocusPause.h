#pragma once
// Silences the music while the window is in the background and brings it
// back with the focus, only if it was playing when the focus went.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace dino {

class MusicFocusPause : public engine::Component {
 public:
  // Unset takes the source on the same object.
  engine::Ref<engine::AudioSource> source;

  bool PausedByFocus() const { return paused; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnFocusChanged(bool focused);
  engine::AudioSource* Source();
  bool paused = false;
};

}  // namespace dino
