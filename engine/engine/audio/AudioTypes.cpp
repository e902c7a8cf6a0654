// GCC 12 speculatively inlines the clip's value type, the only resource type
// here, into every property setter and warns about the branch a float or bool
// setter never takes.
#pragma GCC diagnostic ignored "-Warray-bounds"
#include "engine/audio/AudioTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes(TypeRegistry& r) {
  r.Resource<AudioClip>("AudioClip", [](const std::string& name) { return AudioClip::Load(name); });
  r.Component<AudioSource>("AudioSource")
      .Property("clip", &AudioSource::Clip, &AudioSource::SetClip)
      .Property("loop", &AudioSource::Loop, &AudioSource::SetLoop)
      .Property("volume", &AudioSource::Volume, &AudioSource::SetVolume)
      .Property("playOnEnable", &AudioSource::PlayOnEnable, &AudioSource::SetPlayOnEnable)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
