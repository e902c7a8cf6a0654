#pragma once
// How loud all sound and the music are, in percent, remembered as
// "SOUND_VOLUME" and "MUSIC_VOLUME" beside the on/off switches. The sound
// volume is the listener's while the sound switch is on; the music volume is
// the music source's own. Missing means 100; a stored value outside 0..100
// gives 100 and one warning.
#include <string>

namespace engine {
class AudioSource;
}  // namespace engine

namespace dino {

class SoundVolumes {
 public:
  static constexpr const char* kSoundKey = "SOUND_VOLUME";
  static constexpr const char* kMusicKey = "MUSIC_VOLUME";
  static constexpr int kDefault = 100;

  static int Sound();
  static int Music();
  // Clamped to 0..100 and stored; the new volume applies at once.
  static void SetSound(int percent);
  static void SetMusic(int percent, engine::AudioSource* music);
  // The listener volume the sound switch gives when on.
  static float SoundGain() { return static_cast<float>(Sound()) / 100.f; }
  static float MusicGain() { return static_cast<float>(Music()) / 100.f; }

 private:
  static int Read(const std::string& key);
};

}  // namespace dino
