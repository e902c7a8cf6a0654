#pragma once
// The sound switch: mutes or unmutes all audio through the listener volume,
// remembered as "AUDIO_ON". One state for every sound switch.
#include "engine/core/Object.h"
#include "engine/platform/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/ButtonAction.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace dino {

class AudioToggleButtonAction : public ButtonAction {
 public:
  static constexpr const char* kStoredKey = "AUDIO_ON";

  void Execute() override;
  static bool IsAudioOn() { return isPlaying; }
  // Reads "AUDIO_ON" into the shared state and, while playing, sets the
  // listener volume from it. Each switch does this before its first frame;
  // StoredSoundSettings does it as a scene starts, before any switch shows.
  static void ApplyStored(engine::Runtime* runtime);

  engine::SpriteHandle audioOnSprite;
  engine::SpriteHandle audioOffSprite;
  engine::Ref<engine::Image> image;

 protected:
  void OnBeforeFirstFrame() override;
  // The picture follows the listener volume, not the stored flag.
  void UpdateLayout() override;
  void FindObjects() override;

 private:
  // One value for the class, shared by every switch of its kind: the switches
  // of all scenes show one setting. Not tied to a runtime, and it need not
  // be: each switch reads it again from "AUDIO_ON" before its first frame.
  static inline bool isPlaying = true;
};

}  // namespace dino
