#include "game/GrownUpGate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/GrownUpSettings.h"
#include "game/MainController.h"
#include "game/NumberVoice.h"
#include "game/VoiceLanguages.h"

namespace dino {

namespace {
constexpr float kDotDim = 0.25f;
}

bool GrownUpGate::CheckShown() const { return check && check->ActiveInHierarchy(); }
bool GrownUpGate::CornerShown() const { return corner && corner->ActiveInHierarchy(); }

void GrownUpGate::OnPointerDown(const engine::PointerEventData& e) {
  pressing_ = true;
  held_ = 0.f;
  pressAt_ = e.position;
}

void GrownUpGate::Release() {
  pressing_ = false;
  held_ = 0.f;
  ShowRing(0.f);
}

void GrownUpGate::OnFrame() {
  if (!pressing_) return;
  engine::Runtime* runtime = GetRuntime();
  if (!runtime || !runtime->Pointer().held) {
    Release();  // lifted, wherever the finger went
    return;
  }
  glm::vec2 screen(runtime->ScreenSize());
  if (glm::distance(runtime->Pointer().position, pressAt_) >
      kHoldSlop * std::min(screen.x, screen.y)) {
    Release();
    return;
  }
  // A finger held still sends no events: the ring still fills on time.
  runtime->RequestFrame();
  held_ += engine::Time::DeltaTime();
  ShowRing(holdSeconds > 0.f ? held_ / holdSeconds : 1.f);
  if (held_ < holdSeconds) return;
  Release();
  OpenCheck();
}

void GrownUpGate::ShowRing(float share) {
  const auto n = static_cast<float>(ring.size());
  for (size_t k = 0; k < ring.size(); ++k)
    if (engine::Image* dot = ring[k].Get()) {
      engine::Color c = dot->GetColor();
      c.a = static_cast<float>(k) < std::floor(share * n + 1e-4f) ? 1.f : kDotDim;
      dot->SetColor(c);
    }
}

void GrownUpGate::OpenCheck() {
  std::vector<int> digits = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int& a : asked_) {
    auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(digits.size())));
    a = digits[pick];
    digits.erase(digits.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  next_ = 0;
  ++checks_;
  // Words in the grown-up's language: the voice's.
  std::string code = GrownUpSettings::VoiceLanguage();
  if (code.empty()) code = NumberVoice::SystemLanguage(GetRuntime());
  const VoiceLanguage* lang = VoiceLanguages::Find(code);
  if (!lang) lang = &VoiceLanguages::All().front();
  if (engine::Text* t = prompt.Get()) {
    std::string words;
    for (int a : asked_)
      words += (words.empty() ? "" : "  -  ") + lang->words[static_cast<size_t>(a - 1)];
    t->SetText(words);
  }
  if (MainController* c = MainController::Instance()) c->ToggleGrownUps(true);
  if (engine::SceneObject* o = corner.Get()) o->SetActive(false);
  if (engine::SceneObject* o = check.Get()) o->SetActive(true);
}

void GrownUpGate::Press(int digit) {
  if (digit == 0 || !CheckShown()) {
    if (digit == 0) Close();
    return;
  }
  if (digit != asked_[static_cast<size_t>(next_)]) {
    Close();
    return;
  }
  if (++next_ == kDigits) OpenCorner();
}

void GrownUpGate::OpenCorner() {
  ++corners_;
  if (engine::SceneObject* o = check.Get()) o->SetActive(false);
  if (engine::SceneObject* o = corner.Get()) o->SetActive(true);
}

void GrownUpGate::Close() {
  if (engine::SceneObject* o = check.Get()) o->SetActive(false);
  if (MainController* c = MainController::Instance()) c->ToggleGrownUps(false);
}

}  // namespace dino
