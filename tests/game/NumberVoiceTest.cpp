// The voice's language from the locale settings, and a clip for every number
// in every spoken language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/NumberVoice.h"
#include "game/VoiceLanguages.h"

namespace {

// The first setting that is not empty decides alone. If its language is not spoken the voice is
// English, and later settings are not tried. Within LANGUAGE, a list split by colons, the first
// spoken entry wins: "ja:es:pt" gives "es". Region, encoding and letter case do not matter.
TEST(NumberVoice, LanguageComesFromTheFirstLocaleSettingThatIsSet) {
  struct Case {
    std::vector<std::string> settings;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    std::string voice;
  };
  const Case cases[] = {
      {{"", "", "", "pt_BR.UTF-8"}, "pt"},
      {{"", "", "", "es_MX"}, "es"},
      {{"", "", "", "en_GB.UTF-8"}, "en"},
      {{"", "", "", "de_DE.UTF-8"}, "de"},
      {{"", "", "", "ja_JP.UTF-8"}, "en"},
      {{"", "", "", "C"}, "en"},
      {{"", "", "", ""}, "en"},
      {{"", "es_ES.UTF-8", "", "pt_PT.UTF-8"}, "es"},
      {{"", "ja_JP", "", "pt_PT"}, "en"},  // LC_ALL wins, and is not spoken
      {{"ja:es:pt", "", "", "pt_PT"}, "es"},
      {{"sv_SE", "", "", "pt_PT"}, "sv"},
      {{"PT", "", "", ""}, "pt"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dino::NumberVoice::LanguageFor(c.settings), c.voice)
        << c.settings[0] << "|" << c.settings[1] << "|" << c.settings[3];
}

TEST(NumberVoice, EveryNumberIsSpokenInEveryLanguage) {
  // Keeps the loops below from passing on an empty or shortened list.
  ASSERT_GE(dino::VoiceLanguages::All().size(), 8u);
  for (const auto& language : dino::VoiceLanguages::All())
    for (int n = 1; n <= 10; ++n) {
      const std::string& lang = language.code;
      auto clip = engine::AudioClip::Load(dino::NumberVoice::ClipName(lang, n));
      // Ends the test on a missing clip, since the next lines read through the pointer.
      ASSERT_NE(clip, nullptr) << lang << " " << n;
      // The bounds catch a clip that is nearly empty or far too long for one spoken number.
      EXPECT_GT(clip->Length(), 0.2) << lang << " " << n;
      EXPECT_LT(clip->Length(), 2.0) << lang << " " << n;
    }
}

}  // namespace
