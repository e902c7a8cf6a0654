#pragma once
// Sound output as the host needs it: clips on channels that overlap. Volumes
// handed over are final (source, one-shot and listener already multiplied).
#include <functional>
#include <memory>

namespace engine {

class AudioClip;

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts `clip` on a free channel; a voice id > 0, or 0 when it cannot play.
  virtual int Play(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int voice) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void SetVolume(int voice, float volume) = 0;
};

// Plays nothing and records what would be heard, on `clock`: the audio
// system's own device when the backend has none. Defined beside the headless
// backend (HeadlessAudio).
std::unique_ptr<AudioDevice> MakeSilentAudio(std::function<double()> clock);

}  // namespace engine
