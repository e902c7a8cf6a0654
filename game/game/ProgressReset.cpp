/*
 * Times a held finger and clears the stored progress once the hold is long enough. OnPointerDown
 * starts the count, OnFrame adds to it and acts on it, and a lifted finger or a disabled component
 * ends it early. ShowRing picks its picture from held_, so held_ must be set first. The tick runs
 * on its own countdown, doneLeft_, apart from the press.
 */
#include "game/ProgressReset.h"

#include <algorithm>

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/ProgressBadges.h"
#include "game/ProgressStore.h"

namespace dino {

void ProgressReset::OnEnable() {
  ShowRing(false);
  doneLeft_ = 0.f;
  if (engine::SceneObject* d = done.Get()) d->SetActive(false);
}

void ProgressReset::OnDisable() {
  pressing_ = false;
  ShowRing(false);
}

void ProgressReset::OnPointerDown(const engine::PointerEventData&) {
  pressing_ = true;
  pressFrame_ = true;
  held_ = 0.f;
  ShowRing(true);
}

void ProgressReset::OnPointerUp(const engine::PointerEventData&) {
  pressing_ = false;
  ShowRing(false);
}

void ProgressReset::ShowRing(bool shown) {
  engine::Image* r = ring.Get();
  if (!r) return;
  if (shown && !ringSprites.empty()) {
    const float part = holdSeconds > 0.f ? std::clamp(held_ / holdSeconds, 0.f, 1.f) : 1.f;
    // With 4 sprites and a 3 second hold, 1.5 seconds give part 0.5 and step 2. A full hold would
    // give 4, so the last index caps it.
    const size_t step = std::min(
        ringSprites.size() - 1, static_cast<size_t>(part * static_cast<float>(ringSprites.size())));
    if (r->Sprite() != ringSprites[step]) r->SetSprite(ringSprites[step]);
  }
  if (r->Owner().ActiveSelf() != shown) r->Owner().SetActive(shown);
}

void ProgressReset::OnFrame() {
  engine::Runtime* runtime = GetRuntime();
  if (doneLeft_ > 0.f) {
    doneLeft_ -= engine::Time::DeltaTime();
    if (doneLeft_ <= 0.f) {
      if (engine::SceneObject* d = done.Get()) d->SetActive(false);
    } else if (runtime) {
      // Asks for a frame at the moment the tick must go, rather than drawing all the while.
      runtime->RequestWakeIn(doneLeft_);
    }
  }
  if (!pressing_) return;
  // A finger that lifted elsewhere ends the press too.
  if (!runtime || !runtime->Pointer().held) {
    pressing_ = false;
    ShowRing(false);
    return;
  }
  // The press's own frame may report a rest before it: the hold starts now.
  if (!pressFrame_) held_ += engine::Time::DeltaTime();
  pressFrame_ = false;
  if (held_ < holdSeconds) {
    ShowRing(true);
    runtime->RequestFrame();  // the ring fills
    return;
  }
  // Ended before clearing, so a finger that stays down clears only once.
  pressing_ = false;
  ShowRing(false);
  ProgressStore().Clear();
  if (ProgressBadges* b = badges.Get()) b->Refresh();
  if (engine::SceneObject* d = done.Get()) {
    d->SetActive(true);
    doneLeft_ = doneSeconds;
    runtime->RequestWakeIn(doneLeft_);
  }
}

}  // namespace dino
