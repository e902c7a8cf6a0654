/*
 * Stores volumes as percentages and hands them out as gains, so 40 becomes 0.4. Each setter stores
 * first, because the gain it applies next is read back from the store.
 */
#include "sound/SoundVolumes.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/settings/StoredSettings.h"
#include "sound/AudioToggleButtonAction.h"

namespace dino {

int SoundVolumes::Read(const std::string& key) {
  int v = engine::StoredSettings::Instance().GetInt(key, kDefault);
  if (v >= 0 && v <= 100) return v;
  // A value out of range is replaced, not clamped: a stored 150 and a stored -5 both read as 100.
  engine::StoredSettings::Instance().WarnOnce(
      key, "is " + std::to_string(v) + ", not 0..100; using " + std::to_string(kDefault));
  return kDefault;
}

int SoundVolumes::Sound() { return Read(kSoundKey); }
int SoundVolumes::Music() { return Read(kMusicKey); }

void SoundVolumes::SetSound(int percent) {
  engine::StoredSettings::Instance().SetInt(kSoundKey, std::clamp(percent, 0, 100));
  // While the switch is off the new value is only stored, so moving the volume does not unmute.
  if (AudioToggleButtonAction::IsAudioOn()) engine::AudioListener::SetVolume(SoundGain());
}

void SoundVolumes::SetMusic(int percent, engine::AudioSource* music) {
  engine::StoredSettings::Instance().SetInt(kMusicKey, std::clamp(percent, 0, 100));
  if (music) music->SetVolume(MusicGain());
}

}  // namespace dino
