#pragma once
// Sound output through SDL_mixer: each voice is a mixer channel, clips are
// decoded once and kept by clip id.
#include <memory>
#include <string>

#include "engine/platform/AudioDevice.h"

namespace engine {

class SdlAudio : public AudioDevice {
 public:
  // Opens the audio device; null with `error` set when there is none.
  static std::unique_ptr<SdlAudio> Open(std::string& error);
  ~SdlAudio() override;

  int Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;

  // Clips decoded so far.
  size_t DecodedCount() const;

 private:
  SdlAudio();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
