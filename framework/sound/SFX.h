#pragma once
// The global player of interface sounds by kind, on an audio source of its own.
#include <memory>

#include "app/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "sound/SFXData.h"

namespace dino {

class SFX : public Singleton<SFX> {
 public:
  static constexpr const char* kSettingsName = "SFXSettings";

  void PlayOneShot(SFXData::Type type);
  // Over whatever plays; an empty clip plays nothing.
  void PlayOneShot(const engine::AudioClipHandle& audioClip);

  engine::Ref<engine::AudioSource> audioSource;
  std::shared_ptr<const SFXData> settings;

 protected:
  void OnCreate() override;
};

}  // namespace dino
