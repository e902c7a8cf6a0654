#pragma once
// The stored settings a grown-up changes in the grown-ups' corner, each read
// back checked: a missing value gives its default, a stored value out of its
// range gives the default and one warning naming the key.
#include <string>
#include <vector>

#include "game/GameLevel.h"

namespace dino {

class GrownUpSettings {
 public:
  static constexpr const char* kLevelKey = "LEVEL";
  static constexpr const char* kVoiceKey = "VOICE_LANGUAGE";
  static constexpr const char* kMoreDinosKey = "MORE_DINOS";

  // The level a drawing starts at when chosen: middle unless changed.
  static GameLevel Level();
  static void SetLevel(GameLevel level);
  // "" (the system's language) or one of NumberVoice's languages.
  static std::string VoiceLanguage();
  static void SetVoiceLanguage(const std::string& language);
  // Whether the "more dinosaurs" card shows (with a content server stored).
  static bool MoreDinos();
  static void SetMoreDinos(bool on);
  // The content server's address, as --content-url stored it.
  static std::string ContentUrl();

  // The game's version, as the build names it.
  static const char* Version();

 private:
  static void WarnOnce(const std::string& key, const std::string& what);
};

}  // namespace dino
