#pragma once
// Plays clips from a scene object: one main clip (Play/Stop, optionally
// looping, e.g. music) and any number of overlapping one-shots.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  const AudioClipHandle& Clip() const { return clip_; }
  void SetClip(AudioClipHandle clip) { clip_ = std::move(clip); }
  bool Loop() const { return loop_; }
  // Takes effect at the next Play.
  void SetLoop(bool loop) { loop_ = loop; }
  float Volume() const { return volume_; }
  // Clamped to 0..1; what is playing follows at once.
  void SetVolume(float volume);
  // Play the clip whenever the source becomes enabled.
  bool PlayOnEnable() const { return playOnEnable_; }
  void SetPlayOnEnable(bool play) { playOnEnable_ = play; }

  // Restarts the clip; a disabled source plays nothing (warning).
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // The clip or a one-shot is sounding.
  bool IsPlaying() const;
  // Plays `clip` once over whatever is playing; null plays nothing.
  void PlayOneShot(const AudioClipHandle& clip, float volumeScale = 1.f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  AudioClipHandle clip_;
  bool loop_ = false;
  float volume_ = 1.f;
  bool playOnEnable_ = false;
  int voice_ = 0;
  std::vector<int> oneShots_;
};

}  // namespace engine
