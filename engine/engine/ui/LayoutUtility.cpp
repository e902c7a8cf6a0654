/*
 * Answers how much room a rectangle asks for by polling the enabled layout elements on its object.
 * The public getters differ only in the value they have Property read. Nothing is calculated here:
 * elements report what they hold, so their layout inputs must be up to date first.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

namespace {
// The highest-priority element with an opinion decides; equal priorities take the largest.
template <class Fn>
float Property(const RectTransform& rect, Fn&& get, float fallback) {
  if (!rect.OwnerPtr()) return fallback;
  int priority = INT_MIN;
  float value = fallback;
  for (auto& c : rect.Owner().Components()) {
    if (!c->IsActiveAndEnabled()) continue;
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e) continue;
    float v = get(*e);
    // Skipped before its priority is looked at, so a high-priority element without an opinion does
    // not hide a lower one that has one.
    if (v < 0.f) continue;
    int p = e->LayoutPriority();
    // A higher priority wins even with a smaller value: 30 at priority 1 beats 80 at priority 0,
    // whereas at equal priority 80 wins.
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](ILayoutElement& e) { return e.MinWidth(); }, 0.f)
                   : Property(
                         rect, [](ILayoutElement& e) { return e.MinHeight(); }, 0.f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  float pref = axis == 0 ? Property(
                               rect, [](ILayoutElement& e) { return e.PreferredWidth(); }, 0.f)
                         : Property(
                               rect, [](ILayoutElement& e) { return e.PreferredHeight(); }, 0.f);
  // A minimum of 60 with a preferred size of 40 gives 60, so callers can interpolate from minimum
  // to preferred without going backwards.
  return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? Property(
                         rect, [](ILayoutElement& e) { return e.FlexibleWidth(); }, 0.f)
                   : Property(
                         rect, [](ILayoutElement& e) { return e.FlexibleHeight(); }, 0.f);
}

}  // namespace engine
