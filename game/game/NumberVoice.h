#pragma once
// Says the number of the marked place ("three!") each time a new place is
// marked, in the language the grown-ups' corner chose or else the system's
// (one of VoiceLanguages; English otherwise). Silent while the sound switch
// is off (listener volume 0).
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Runtime;
}  // namespace engine

namespace dino {

class ControllFinal;
class MainGameState;

class NumberVoice : public engine::Component {
 public:
  static constexpr const char* kFallback = "en";

  engine::Ref<MainGameState> game;
  engine::Ref<ControllFinal> drawer;
  engine::Ref<engine::AudioSource> source;
  // Empty: the corner's choice, else the system's language settings.
  std::string language;

  // "voice_<language>_<n>", under assets/sounds.
  static std::string ClipName(const std::string& language, int n);
  // The voice for locale settings in the order they count (LANGUAGE's
  // colon list, LC_ALL, LC_MESSAGES, LANG): the first one set decides;
  // "pt_BR.UTF-8" gives "pt"; an unspoken language gives English.
  static std::string LanguageFor(const std::vector<std::string>& settings);
  // The first spoken one of the platform's preferred languages when it names
  // any, else LanguageFor the process environment.
  static std::string SystemLanguage(engine::Runtime* runtime);

  // The language the next number is said in.
  std::string Language();

  void OnFrame() override;

 private:
  void Say(int n);

  int said_ = 0;
  std::string systemLanguage_;
  std::string clipsLanguage_;
  std::map<int, engine::AudioClipHandle> clips_;
};

}  // namespace dino
