#pragma once
// The round's three sounds, each played once over whatever is sounding.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace dino {

class AudioControll : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> source;
  engine::AudioClipHandle somError;
  engine::AudioClipHandle somAcerto;
  engine::AudioClipHandle somParabens;

  void SomError();
  void SomAcerto();
  void SomParabens();

 private:
  void Play(const engine::AudioClipHandle& clip);
};

}  // namespace dino
