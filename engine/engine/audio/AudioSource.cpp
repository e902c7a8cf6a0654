/*
 * Turns play, stop and volume calls on a component into voices of the runtime's AudioSystem. The
 * source keeps only voice numbers, one for the main clip and a list for one-shots, and asks the
 * system whether they still sound. Without a runtime nothing plays, and a volume is just stored.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"

namespace engine {

namespace {
AudioSystem* System(const Component& source) {
  Runtime* rt = source.GetRuntime();
  return rt ? &rt->Service<AudioSystem>() : nullptr;
}
}  // namespace

void AudioSource::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.f, 1.f);
  if (AudioSystem* sys = System(*this)) sys->Refresh(*this);
}

void AudioSource::Play() {
  AudioSystem* sys = System(*this);
  if (!sys) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on " + Owner().Name() + " cannot play while disabled");
    return;
  }
  // The old voice ends first, so a restart doesn't overlap itself; voice 0 is ignored by
  // AudioSystem::Stop. With no clip set, Play only stops.
  sys->Stop(voice_);
  voice_ = clip_ ? sys->Play(*this, *clip_, loop_, 1.f) : 0;
}

void AudioSource::Stop() {
  AudioSystem* sys = System(*this);
  if (!sys) return;
  sys->Stop(voice_);
  voice_ = 0;
  for (int v : oneShots_) sys->Stop(v);
  oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
  AudioSystem* sys = System(*this);
  if (!sys) return false;
  if (sys->IsPlaying(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](int v) { return sys->IsPlaying(v); });
}

void AudioSource::PlayOneShot(const AudioClipHandle& clip, float volumeScale) {
  AudioSystem* sys = System(*this);
  if (!clip || !sys) return;
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on " + Owner().Name() + " cannot play while disabled");
    return;
  }
  // Finished one-shots are dropped before each new one, which keeps the list from growing over a
  // long session.
  std::erase_if(oneShots_, [&](int v) { return !sys->IsPlaying(v); });
  if (int v = sys->Play(*this, *clip, false, std::max(0.f, volumeScale))) oneShots_.push_back(v);
}

void AudioSource::OnEnable() {
  if (playOnEnable_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace engine
