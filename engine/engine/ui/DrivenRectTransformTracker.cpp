/*
 * Keeps a flat list of driver, rectangle and flags. Add merges flags into the entry of the same
 * pair, and DrivenOn joins the flags that different drivers recorded for one rectangle.
 */
#include "engine/ui/DrivenRectTransformTracker.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void DrivenRectTransformTracker::Add(Component* driver, RectTransform* rect,
                                     DrivenTransformProperties properties) {
  if (!rect) return;
  for (auto& e : entries_) {
    if (e.rect.Get() == rect && e.driver.Get() == driver) {
      e.properties = e.properties | properties;
      return;
    }
  }
  entries_.push_back({Ref<Component>(driver), Ref<RectTransform>(rect), properties});
}

DrivenTransformProperties DrivenRectTransformTracker::DrivenOn(const RectTransform* rect) const {
  auto p = DrivenTransformProperties::None;
  for (auto& e : entries_)
    if (e.rect.Get() == rect) p = p | e.properties;
  // SizeDeltaX (0x80) from one driver and SizeDeltaY (0x100) from another give 0x180, which is
  // SizeDelta.
  return p;
}

}  // namespace engine
