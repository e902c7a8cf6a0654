#include "game/NumberVoice.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <sstream>

#include "engine/audio/AudioListener.h"
#include "engine/platform/Backend.h"
#include "engine/runtime/Runtime.h"
#include "game/ControllFinal.h"
#include "game/MainController.h"
#include "game/MainGameState.h"

namespace dino {

namespace {

constexpr std::array<const char*, 3> kSpoken = {"en", "pt", "es"};

// "pt_BR.UTF-8" -> "pt"; "" for an empty or unspoken setting.
std::string Spoken(const std::string& locale) {
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  for (const char* s : kSpoken)
    if (code == s) return code;
  return {};
}

}  // namespace

std::string NumberVoice::ClipName(const std::string& lang, int n) {
  return "voice_" + lang + "_" + std::to_string(n);
}

std::string NumberVoice::LanguageFor(const std::vector<std::string>& settings) {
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
        for (const std::string& w : wanted) list += (list.empty() ? "" : ":") + w;
        return LanguageFor({list});
      }
    }
  std::vector<std::string> settings;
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
  said_ = n;
  if (n >= 1 && n <= ControllFinal::kMarkers) Say(n);
}

void NumberVoice::Say(int n) {
  engine::AudioSource* s = source.Get();
  if (!s || engine::AudioListener::Volume() <= 0.f) return;
  if (language.empty()) language = SystemLanguage(GetRuntime());
  engine::AudioClipHandle& clip = clips_[n];
  if (!clip) clip = engine::AudioClip::Load(ClipName(language, n));
  if (!clip && language != kFallback) clip = engine::AudioClip::Load(ClipName(kFallback, n));
  s->PlayOneShot(clip);
}

}  // namespace dino
