#pragma once
// Applies the stored sound and music switches as its scene starts, so the
// first screen already sounds as stored, before any switch is shown.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace dino {

class StoredSoundSettings : public engine::Component {
 public:
  // The scene's music; none leaves the music alone.
  engine::Ref<engine::AudioSource> music;

  void OnBeforeFirstFrame() override;
};

}  // namespace dino
