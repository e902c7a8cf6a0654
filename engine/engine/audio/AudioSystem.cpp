/*
 * Starts voices on the current device and remembers, per voice id, the source and scale behind it.
 * That map lets a change of source or listener volume be recomputed for sounds already playing.
 * Ids come from the device, and 0 or less means no voice.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/platform/AudioDevice.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/Runtime.h"

namespace engine {

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {}
AudioSystem::~AudioSystem() = default;

AudioDevice& AudioSystem::Device() {
  if (Backend* b = runtime_.GetBackend())
    if (AudioDevice* d = b->GetAudio()) return *d;
  if (!silent_) silent_ = MakeSilentAudio([this] { return runtime_.Time(); });
  return *silent_;
}

// The clamp comes before the listener's volume: source 0.8 at scale 2 clamps to 1, and a listener
// at 0.5 makes it 0.5.
float AudioSystem::Effective(const AudioSource& source, float scale) const {
  return std::clamp(source.Volume() * scale, 0.f, 1.f) * listenerVolume_;
}

void AudioSystem::SetListenerVolume(float volume) {
  listenerVolume_ = std::clamp(volume, 0.f, 1.f);
  for (auto& [id, v] : voices_)
    if (AudioSource* s = v.source.Get()) Device().SetVolume(id, Effective(*s, v.scale));
}

int AudioSystem::Play(AudioSource& source, const AudioClip& clip, bool loop, float scale) {
  AudioDevice& device = Device();
  // Voices that ended by themselves leave the map here, so until the next Play it may still list
  // finished ones.
  for (auto it = voices_.begin(); it != voices_.end();)
    it = device.IsPlaying(it->first) ? std::next(it) : voices_.erase(it);
  int id = device.Play(clip, loop, Effective(source, scale));
  if (id > 0) voices_[id] = Voice{Ref<AudioSource>(&source), scale};
  return id;
}

void AudioSystem::Stop(int voice) {
  if (voice <= 0) return;
  Device().Stop(voice);
  voices_.erase(voice);
}

bool AudioSystem::IsPlaying(int voice) const {
  if (voice <= 0 || !voices_.count(voice)) return false;
  // The cast is needed because Device() may create the silent device on first use.
  return const_cast<AudioSystem*>(this)->Device().IsPlaying(voice);
}

void AudioSystem::Refresh(const AudioSource& source) {
  for (auto& [id, v] : voices_)
    if (v.source.Get() == &source) Device().SetVolume(id, Effective(source, v.scale));
}

}  // namespace engine
