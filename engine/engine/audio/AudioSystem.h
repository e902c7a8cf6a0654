#pragma once
// Per-runtime sound state: the device in use, the listener volume and the
// voices each source started, so volume changes reach what is playing.
#include <map>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace engine {

class AudioDevice;
class AudioSource;
class Runtime;

class AudioSystem {
 public:
  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem();

  // The backend's device, else a silent recorder on the runtime clock.
  AudioDevice& Device();

  float ListenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);

  // A voice of `source` at source volume x `scale`; 0 when nothing plays.
  int Play(AudioSource& source, const AudioClip& clip, bool loop, float scale);
  void Stop(int voice);
  bool IsPlaying(int voice) const;
  // The source's volume changed: its voices follow.
  void Refresh(const AudioSource& source);

 private:
  struct Voice {
    Ref<AudioSource> source;
    float scale;
  };
  float Effective(const AudioSource& source, float scale) const;

  Runtime& runtime_;
  std::unique_ptr<AudioDevice> silent_;
  float listenerVolume_ = 1.f;
  std::map<int, Voice> voices_;
};

}  // namespace engine
