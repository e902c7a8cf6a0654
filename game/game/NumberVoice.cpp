/*
 * Speaks the drawer's number once each time it changes, as long as the round is the current state
 * and its canvas is showing. The language is the fixed field, else the grown-up's choice, else the
 * system's. Clips are loaded when first needed and dropped when the language changes.
 */
#include "game/NumberVoice.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/Runtime.h"
#include "game/ControllFinal.h"
#include "game/GrownUpSettings.h"
#include "game/MainController.h"
#include "game/MainGameState.h"
#include "game/VoiceLanguages.h"

namespace dino {

namespace {

// "pt_BR.UTF-8" -> "pt"; "" for an empty or unspoken setting.
std::string Spoken(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return VoiceLanguages::Find(code) ? code : std::string();
}

}  // namespace

std::string NumberVoice::ClipName(const std::string& lang, int n) {
  return "voice_" + lang + "_" + std::to_string(n);
}

std::string NumberVoice::LanguageFor(const std::vector<std::string>& settings) {
  // Only the first non-empty setting counts: if it lists no spoken language, the fallback is
  // returned and later settings are not asked.
  for (size_t i = 0; i < settings.size(); ++i) {
    if (settings[i].empty()) continue;
    // LANGUAGE lists fallbacks: the first spoken one wins.
    std::istringstream list(settings[i]);
    for (std::string item; std::getline(list, item, ':');)
      if (std::string s = Spoken(item); !s.empty()) return s;
    return kFallback;
  }
  return kFallback;
}

std::string NumberVoice::SystemLanguage(engine::Runtime* runtime) {
  // The platform's own list first (phones and browsers have no locale variables).
  if (runtime)
    if (engine::Backend* backend = runtime->GetBackend()) {
      std::vector<std::string> wanted = backend->PreferredLanguages();
      if (!wanted.empty()) {
        std::string list;
        // Joined like a LANGUAGE value: "de-AT" and "en" give "de-AT:en", which LanguageFor tries
        // in that order.
        for (const std::string& w : wanted) list += (list.empty() ? "" : ":") + w;
        return LanguageFor({list});
      }
    }
  std::vector<std::string> settings;
  // The order is the precedence; an unset variable becomes "" and is passed over.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    settings.emplace_back(v ? v : "");
  }
  return LanguageFor(settings);
}

void NumberVoice::OnFrame() {
  MainGameState* round = game.Get();
  ControllFinal* numbers = drawer.Get();
  MainController* main = MainController::Instance();
  StateMachine* machine = main ? main->mainStates.Get() : nullptr;
  bool playing = round && numbers && machine && machine->CurrentState() == round && round->canvas &&
                 round->canvas->ActiveInHierarchy();
  if (!playing) {
    said_ = 0;  // the next round says its first number again
    return;
  }
  int n = numbers->numeroSorteado;
  if (n == said_) return;
  // Noted before the range test, so a number outside 1 to kMarkers is passed over once, not looked
  // at each frame.
  said_ = n;
  if (n >= 1 && n <= ControllFinal::kMarkers) Say(n);
}

std::string NumberVoice::Language() {
  if (!language.empty()) return language;
  // The grown-up's choice may change between two numbers; the system's not.
  if (std::string chosen = GrownUpSettings::VoiceLanguage(); !chosen.empty()) return chosen;
  if (systemLanguage_.empty()) systemLanguage_ = SystemLanguage(GetRuntime());
  return systemLanguage_;
}

void NumberVoice::Say(int n) {
  engine::AudioSource* s = source.Get();
  // A number that comes up while muted is not made up for later, as said_ already holds it.
  if (!s || engine::AudioListener::Volume() <= 0.f) return;
  std::string lang = Language();
  if (lang != clipsLanguage_) {
    clips_.clear();
    clipsLanguage_ = lang;
  }
  // A reference into the cache, so the loaded clip stays there, the fallback's too. If both loads
  // fail it stays empty and is tried again next time.
  engine::AudioClipHandle& clip = clips_[n];
  if (!clip) clip = engine::AudioClip::Load(ClipName(lang, n));
  if (!clip && lang != kFallback) clip = engine::AudioClip::Load(ClipName(kFallback, n));
  s->PlayOneShot(clip);
}

}  // namespace dino
