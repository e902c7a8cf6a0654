#include "game/ProgressReset.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/ProgressBadges.h"
#include "game/ProgressStore.h"

namespace dino {

void ProgressReset::OnPointerDown(const engine::PointerEventData&) {
  pressing_ = true;
  held_ = 0.f;
}

void ProgressReset::OnFrame() {
  if (!pressing_) return;
  engine::Runtime* runtime = engine::Runtime::Current();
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
