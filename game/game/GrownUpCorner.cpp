/*
 * Turns the taps of a settings panel into stored changes and shows the outcome. Do carries out one
 * action through the settings classes and ends in Refresh, which reads the values back, so the
 * panel shows what was stored and not what was asked for. Between taps the panel itself remembers
 * two armed flags and picture_, a position in the list from PicturePacks::Indexes(). PictureImport
 * reports back through PictureDone while the panel is enabled.
 */
#include "game/GrownUpCorner.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/AccessSettings.h"
#include "game/GrownUpSettings.h"
#include "game/LevelButtonAction.h"
#include "game/MoreDinosCard.h"
#include "game/PictureImport.h"
#include "game/PicturePacks.h"
#include "game/ProgressBadges.h"
#include "game/ProgressStore.h"
#include "game/VoiceLanguages.h"
#include "sound/SoundVolumes.h"

namespace dino {

namespace {

void Say(const engine::Ref<engine::Text>& t, const std::string& text) {
  if (engine::Text* x = t.Get()) x->SetText(text);
}

void Fill(const engine::Ref<engine::RectTransform>& r, int percent) {
  if (engine::RectTransform* rt = r.Get()) {
    glm::vec2 max = rt->AnchorMax();
    // The bar is filled by moving its right anchor: 70 percent puts it at 0.7 of the parent's
    // width. The y anchor is kept.
    max.x = static_cast<float>(percent) / 100.f;
    rt->SetAnchorMax(max);
  }
}

}  // namespace

void GrownUpCorner::OnEnable() {
  // Both flags start off on each opening, so a first tap from an earlier visit cannot pair with
  // one made now.
  clearArmed_ = false;
  removeArmed_ = false;
  if (PictureImport* p = pictures.Get()) p->onDone.Add(this, &GrownUpCorner::PictureDone);
  Refresh();
}

void GrownUpCorner::OnDisable() {
  if (PictureImport* p = pictures.Get()) p->onDone.Remove(this, &GrownUpCorner::PictureDone);
}

void GrownUpCorner::PictureDone(int index) {
  const std::vector<int> made = PicturePacks::Indexes();
  const auto it = std::find(made.begin(), made.end(), index);
  // The event carries a drawing's index, while picture_ is its place in the list: index 105 in
  // {101, 102, 105} gives 2. An index not in the list leaves picture_ alone, and Refresh brings it
  // back into range.
  if (it != made.end()) picture_ = static_cast<int>(it - made.begin());
  Refresh();
}

void GrownUpCorner::Refresh() {
  std::string voice = GrownUpSettings::VoiceLanguage();
  const VoiceLanguage* lang = VoiceLanguages::Find(voice);
  Say(voiceText, lang ? lang->name : "System language");
  Say(soundText, std::to_string(SoundVolumes::Sound()) + "%");
  Say(musicText, std::to_string(SoundVolumes::Music()) + "%");
  Fill(soundFill, SoundVolumes::Sound());
  Fill(musicFill, SoundVolumes::Music());
  Say(starsText, clearArmed_ ? "Tap again to clear every star" : "Clear the stars");
  Say(moreText, GrownUpSettings::MoreDinos() ? "On" : "Off");
  std::string url = GrownUpSettings::ContentUrl();
  Say(addressText, url.empty() ? "No content server (--content-url URL)" : url);
  Say(versionText, std::string("Version ") + GrownUpSettings::Version());
  Say(switchText, AccessSettings::SwitchAccess() ? "On" : "Off");
  char pace[16];
  std::snprintf(pace, sizeof pace, "%.1f s", static_cast<double>(AccessSettings::SwitchPace()));
  Say(paceText, pace);
  Say(holdFreeText, AccessSettings::HoldFreeDragging() ? "On" : "Off");
  const std::vector<int> made = PicturePacks::Indexes();
  const int count = static_cast<int>(made.size());
  // The empty list needs its own case, since std::clamp is undefined when the upper bound, here
  // -1, lies below the lower one.
  picture_ = count ? std::clamp(picture_, 0, count - 1) : 0;
  Say(pictureText, count
                       ? "Picture " + std::to_string(picture_ + 1) + " of " + std::to_string(count)
                       : "No pictures yet");
  Say(removeText, removeArmed_ ? "Sure?" : "Remove");
  if (engine::SceneObject* l = levels.Get()) LevelButtonAction::RefreshAll(*l);
}

void GrownUpCorner::Do(Action action) {
  // Any other action disarms, so the two taps must follow each other with no other button between
  // them.
  if (action != Action::ClearStars) clearArmed_ = false;
  if (action != Action::PictureRemove) removeArmed_ = false;
  const std::vector<int> made = PicturePacks::Indexes();
  // The index of the picture on show, or 0 for none, which the recut and remove cases test.
  const int shown =
      made.empty() ? 0 : made[static_cast<size_t>(std::clamp(picture_, 0, int(made.size()) - 1))];
  const auto& all = VoiceLanguages::All();
  // The voice choices: the system's language first, then each one built.
  auto voiceIndex = [&]() -> int {
    std::string v = GrownUpSettings::VoiceLanguage();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].code == v) return static_cast<int>(i) + 1;
    // Reached for the empty code of the system's language and also for a stored code that is not
    // in the list.
    return 0;
  };
  const int choices = static_cast<int>(all.size()) + 1;
  auto setVoice = [&](int k) {
    // In C++ the remainder of a negative number is negative, so the count is added before a second
    // remainder: with 4 choices, -1 becomes 3, the last voice.
    k = (k % choices + choices) % choices;
    GrownUpSettings::SetVoiceLanguage(k == 0 ? "" : all[static_cast<size_t>(k - 1)].code);
  };
  switch (action) {
    case Action::VoicePrevious:
      setVoice(voiceIndex() - 1);
      break;
    case Action::VoiceNext:
      setVoice(voiceIndex() + 1);
      break;
    case Action::SoundDown:
      SoundVolumes::SetSound(SoundVolumes::Sound() - kVolumeStep);
      break;
    case Action::SoundUp:
      SoundVolumes::SetSound(SoundVolumes::Sound() + kVolumeStep);
      break;
    case Action::MusicDown:
      SoundVolumes::SetMusic(SoundVolumes::Music() - kVolumeStep, music.Get());
      break;
    case Action::MusicUp:
      SoundVolumes::SetMusic(SoundVolumes::Music() + kVolumeStep, music.Get());
      break;
    case Action::ClearStars:
      if (clearArmed_) {
        ProgressStore().Clear();
        if (ProgressBadges* b = badges.Get()) b->Refresh();
      }
      // The first tap arms; the second has just cleared and disarms again, so a third tap only
      // asks once more.
      clearArmed_ = !clearArmed_;
      break;
    case Action::SwitchAccess:
      AccessSettings::SetSwitchAccess(!AccessSettings::SwitchAccess());
      break;
    case Action::PaceDown:
      AccessSettings::SetSwitchPace(AccessSettings::SwitchPace() - kPaceStep);
      break;
    case Action::PaceUp:
      AccessSettings::SetSwitchPace(AccessSettings::SwitchPace() + kPaceStep);
      break;
    case Action::HoldFree:
      AccessSettings::SetHoldFreeDragging(!AccessSettings::HoldFreeDragging());
      break;
    case Action::PicturePrevious:
      // Adding the size less one steps back without going negative: from 0 in a list of 3, (0 + 3
      // - 1) % 3 = 2.
      if (!made.empty()) picture_ = (picture_ + int(made.size()) - 1) % int(made.size());
      break;
    case Action::PictureNext:
      if (!made.empty()) picture_ = (picture_ + 1) % int(made.size());
      break;
    case Action::AddPicture:
      if (PictureImport* p = pictures.Get()) p->Pick();
      break;
    case Action::PictureRecut:
      if (PictureImport* p = pictures.Get(); p && shown) p->Recut(shown);
      break;
    case Action::PictureRemove:
      if (!shown) break;
      if (!removeArmed_) {
        removeArmed_ = true;
      } else {
        // Disarmed before the call, so a PictureDone that arrives during Remove already redraws
        // the button without its question.
        removeArmed_ = false;
        if (PictureImport* p = pictures.Get()) p->Remove(shown);
      }
      break;
    case Action::MoreDinos:
      GrownUpSettings::SetMoreDinos(!GrownUpSettings::MoreDinos());
      if (MoreDinosCard* card = moreDinos.Get()) card->ApplySwitch();
      break;
  }
  // Runs even when the action changed no setting, because disarming alone changes the texts of the
  // two buttons.
  Refresh();
}

}  // namespace dino
