#pragma once
// Sound output that plays nothing and records what would have been heard: the
// headless backend's device, and the audio system's own when there is no device.
// A voice plays for its clip's length on the given clock (forever if it loops).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/platform/AudioDevice.h"

namespace engine {

struct AudioRecord {
  enum class Kind { Play, Stop, Volume };
  Kind kind;
  int voice;
  std::string clip;
  bool loop;
  float volume;  // effective volume, listener included
  double time;
};

class HeadlessAudio : public AudioDevice {
 public:
  explicit HeadlessAudio(std::function<double()> clock);

  int Play(const AudioClip& clip, bool loop, float volume) override;
  void Stop(int voice) override;
  bool IsPlaying(int voice) const override;
  void SetVolume(int voice, float volume) override;

  const std::vector<AudioRecord>& Records() const { return records_; }
  // Only the plays, in order.
  std::vector<AudioRecord> Plays() const;
  // Clip names of the voices playing now.
  std::vector<std::string> Playing() const;
  // Current effective volume of a voice; 0 once it ended.
  float VolumeOf(int voice) const;
  void Clear() { records_.clear(); }

 private:
  struct Voice {
    std::string clip;
    bool loop;
    float volume;
    double start;
    double length;
    bool stopped = false;
  };
  std::function<double()> clock_;
  std::map<int, Voice> voices_;
  std::vector<AudioRecord> records_;
  int next_ = 1;
};

}  // namespace engine
