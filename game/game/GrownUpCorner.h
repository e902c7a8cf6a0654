#pragma once
// The grown-ups' corner: the level drawings start at, the voice's language,
// the sound and music volumes, clearing the stars, "more dinosaurs" on or off
// beside the content server's address, the family's own pictures (add, cut
// again, remove), the version, and play without dragging (switch access, its
// pace, hold-free dragging). Every change is stored at once (GrownUpSettings,
// SoundVolumes, AccessSettings).
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dino {

class MoreDinosCard;
class PictureImport;
class ProgressBadges;

class GrownUpCorner : public engine::Component {
 public:
  enum class Action {
    VoicePrevious,
    VoiceNext,
    SoundDown,
    SoundUp,
    MusicDown,
    MusicUp,
    ClearStars,
    MoreDinos,
    SwitchAccess,
    PaceDown,
    PaceUp,
    HoldFree,
    PicturePrevious,
    PictureNext,
    AddPicture,
    PictureRecut,
    PictureRemove,
  };
  // Seconds the pace's minus and plus keys take off or add.
  static constexpr float kPaceStep = 0.5f;
  // Volume steps of the minus and plus keys, in percent.
  static constexpr int kVolumeStep = 10;

  engine::Ref<engine::AudioSource> music;
  engine::Ref<ProgressBadges> badges;
  engine::Ref<MoreDinosCard> moreDinos;
  engine::Ref<engine::SceneObject> levels;  // the corner's level buttons
  engine::Ref<engine::Text> voiceText;
  engine::Ref<engine::Text> soundText;
  engine::Ref<engine::Text> musicText;
  engine::Ref<engine::RectTransform> soundFill;
  engine::Ref<engine::RectTransform> musicFill;
  engine::Ref<engine::Text> starsText;
  engine::Ref<engine::Text> moreText;
  engine::Ref<engine::Text> addressText;
  engine::Ref<engine::Text> versionText;
  engine::Ref<engine::Text> switchText;
  engine::Ref<engine::Text> paceText;
  engine::Ref<engine::Text> holdFreeText;
  // The family's own pictures: one shown at a time, cut again or removed.
  engine::Ref<PictureImport> pictures;
  engine::Ref<engine::Text> pictureText;
  engine::Ref<engine::Text> removeText;

  void Do(Action action);
  // Shows every stored value.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A picture arrived, was cut again or removed: the new one is shown.
  void PictureDone(int index);
  // The stars go on the second tap of "clear", so one slip clears nothing.
  bool clearArmed_ = false;
  // Likewise a picture goes on the second tap of "remove".
  bool removeArmed_ = false;
  int picture_ = 0;  // of the made drawings, by position
};

}  // namespace dino
