/*
 * Runs a gate in two stages: a timed hold opens a check, and three digits tapped in order open the
 * corner. OnPointerDown starts the hold and OnFrame advances it, giving up through Release when
 * the pointer lifts or slides. OpenCheck draws the digits and shows the overlay; Press then moves
 * next_ through asked_ until OpenCorner or Close ends the check.
 */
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

bool GrownUpGate::CheckShown() const { return check && check->ActiveInHierarchy(); }
bool GrownUpGate::CornerShown() const { return corner && corner->ActiveInHierarchy(); }

void GrownUpGate::OnPointerDown(const engine::PointerEventData& e) {
  pressing_ = true;
  pressFrame_ = true;
  held_ = 0.f;
  pressAt_ = e.position;
  ShowRing(true);
}

void GrownUpGate::Release() {
  pressing_ = false;
  held_ = 0.f;
  ShowRing(false);
}

void GrownUpGate::OnFrame() {
  if (!pressing_) return;
  engine::Runtime* runtime = GetRuntime();
  if (!runtime || !runtime->Pointer().held) {
    Release();  // lifted, wherever the finger went
    return;
  }
  glm::vec2 screen(runtime->ScreenSize());
  // Measured from where the press began, so a slow creep adds up. On an 800 by 1280 screen the
  // limit is 0.04 * 800 = 32.
  if (glm::distance(runtime->Pointer().position, pressAt_) >
      kHoldSlop * std::min(screen.x, screen.y)) {
    Release();
    return;
  }
  // A finger held still sends no events: the ring still fills on time.
  runtime->RequestFrame();
  // The press's own frame may report a rest before it: the hold starts now.
  if (!pressFrame_) held_ += engine::Time::DeltaTime();
  pressFrame_ = false;
  ShowRing(true);
  if (held_ < holdSeconds) return;
  // The hold ends before the check opens; otherwise the next frame would find it still complete
  // and open another check.
  Release();
  OpenCheck();
}

void GrownUpGate::ShowRing(bool shown) {
  engine::Image* r = ring.Get();
  if (!r) return;
  if (shown && !ringSprites.empty()) {
    const float part = holdSeconds > 0.f ? std::clamp(held_ / holdSeconds, 0.f, 1.f) : 1.f;
    // With 5 sprites, half the hold gives step 2. At the full hold the product is 5, one past the
    // end, and the minimum brings it back to 4.
    const size_t step = std::min(
        ringSprites.size() - 1, static_cast<size_t>(part * static_cast<float>(ringSprites.size())));
    if (r->Sprite() != ringSprites[step]) r->SetSprite(ringSprites[step]);
  }
  if (r->Owner().ActiveSelf() != shown) r->Owner().SetActive(shown);
}

void GrownUpGate::OpenCheck() {
  std::vector<int> digits = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (int& a : asked_) {
    auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(digits.size())));
    a = digits[pick];
    // A drawn digit leaves the pool, so the three asked differ.
    digits.erase(digits.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  next_ = 0;
  ++checks_;
  // Words in the grown-up's language: the voice's.
  std::string code = GrownUpSettings::VoiceLanguage();
  if (code.empty()) code = NumberVoice::SystemLanguage(GetRuntime());
  const VoiceLanguage* lang = VoiceLanguages::Find(code);
  // An unknown language falls back to the first one, so the list must not be empty.
  if (!lang) lang = &VoiceLanguages::All().front();
  if (engine::Text* t = prompt.Get()) {
    std::string words;
    for (int a : asked_)
      words += (words.empty() ? "" : "  -  ") + lang->words[static_cast<size_t>(a - 1)];
    t->SetText(words);
  }
  if (MainController* c = MainController::Instance()) c->ToggleGrownUps(true);
  // Close hides the check but leaves the corner active under the overlay, so a corner opened
  // earlier is put away here.
  if (engine::SceneObject* o = corner.Get()) o->SetActive(false);
  if (engine::SceneObject* o = check.Get()) o->SetActive(true);
}

void GrownUpGate::Press(int digit) {
  // Zero closes from the corner too, where the check is hidden. Other digits are dropped there,
  // which keeps next_ from indexing past asked_ once it has reached kDigits.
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
