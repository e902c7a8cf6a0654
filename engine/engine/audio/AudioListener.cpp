#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
// Outside a runtime (design-time tools) the value is only kept.
float g_detachedVolume = 1.f;
}  // namespace

float AudioListener::Volume() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->Service<AudioSystem>().ListenerVolume() : g_detachedVolume;
}

void AudioListener::SetVolume(float volume) {
  volume = std::clamp(volume, 0.f, 1.f);
  if (Runtime* rt = Runtime::Current())
    rt->Service<AudioSystem>().SetListenerVolume(volume);
  else
    g_detachedVolume = volume;
}

}  // namespace engine
