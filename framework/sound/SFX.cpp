/*
 * Turns a sound kind into a clip through the settings asset and plays it on a source added at
 * creation.
 */
#include "sound/SFX.h"

#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace dino {

void SFX::OnCreate() {
  audioSource = Owner().AddComponent<engine::AudioSource>();
  settings = engine::Assets::Load<SFXData>(kSettingsName);
  if (!settings)
    engine::Log::Error(std::string("[SFX] Data asset \"") + kSettingsName +
                       "\" not found; effects stay silent");
}

void SFX::PlayOneShot(SFXData::Type type) {
  // Without settings the kind is dropped here; a clip passed directly can still play, since that
  // overload needs only the source.
  if (settings) PlayOneShot(settings->GetClip(type));
}

void SFX::PlayOneShot(const engine::AudioClipHandle& audioClip) {
  if (audioClip && audioSource) audioSource->PlayOneShot(audioClip);
}

}  // namespace dino
