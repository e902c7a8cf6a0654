#include "game/ProgressReset.h"

#include "engine/runtime/Runtime.h"
#include "engine/runtime/Time.h"
#include "game/ProgressBadges.h"
#include "game/ProgressStore.h"

namespace dino {

void ProgressReset::OnPointerDown(const engine::PointerEventData&) {
  pressing_ = true;
  held_ = 0.f;
}

void ProgressReset::OnFrame() {
  if (!pressing_) return;
  engine::Runtime* runtime = GetRuntime();
  // A finger that lifted elsewhere ends the press too.
  if (!runtime || !runtime->Pointer().held) {
    pressing_ = false;
    return;
  }
  held_ += engine::Time::DeltaTime();
  if (held_ < holdSeconds) return;
  pressing_ = false;
  ProgressStore().Clear();
  if (ProgressBadges* b = badges.Get()) b->Refresh();
}

}  // namespace dino
