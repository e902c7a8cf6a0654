#pragma once
// Small builders for UI tests: an overlay canvas and images placed in pixels.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/HeadlessFixture.h"

namespace ui_test {

inline engine::Canvas* MakeCanvas(testing_support::HeadlessWorld& w, const std::string& name,
                                  int sortingOrder = 0) {
  auto* o = w.Create(name);
  auto* c = o->AddComponent<engine::Canvas>();
  c->SetSortingOrder(sortingOrder);
  return c;
}

// An image whose lower-left corner is at `pos` pixels with size `size`
// (under an unscaled overlay canvas, anchored at its lower-left).
inline engine::Image* MakeImage(testing_support::HeadlessWorld& w, const std::string& name,
                                engine::SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
  auto* o = w.Create(name, parent);
  auto* rt = o->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return o->AddComponent<engine::Image>();
}

}  // namespace ui_test
