#pragma once
// The music switch: starts and stops one music source, remembered as
// "MUSIC_ON". One state for every music switch, apart from the sound switch's.
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/platform/Sprite.h"
#include "engine/ui/Image.h"
#include "ui/ButtonAction.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace dino {

class MusicToggleButtonAction : public ButtonAction {
 public:
  static constexpr const char* kStoredKey = "MUSIC_ON";

  void Execute() override;
  static bool IsMusicOn() { return isPlaying; }
  // Reads "MUSIC_ON" into the shared state and, while playing, starts or
  // stops `music` from it; music already playing goes on where it is.
  static void ApplyStored(engine::Runtime* runtime, engine::AudioSource* music);

  engine::Ref<engine::AudioSource> audioSource;
  engine::SpriteHandle audioOnSprite;
  engine::SpriteHandle audioOffSprite;
  engine::Ref<engine::Image> image;

 protected:
  void OnBeforeFirstFrame() override;
  void UpdateLayout() override;
  void FindObjects() override;

 private:
  // One value for the class, shared by every switch of its kind: the switches
  // of all scenes show one setting. Not tied to a runtime, and it need not
  // be: each switch reads it again from "MUSIC_ON" before its first frame.
  static inline bool isPlaying = true;
};

}  // namespace dino
