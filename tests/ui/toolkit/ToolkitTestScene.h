#pragma once
// Builders for toolkit tests: a canvas and rectangles placed in pixels.
#include <memory>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/HeadlessFixture.h"
#include "ui/CustomButtonBehaviour.h"

namespace toolkit_test {

inline engine::SceneObject* MakeCanvas(testing_support::HeadlessWorld& w) {
  auto* o = w.Create("Canvas");
  o->AddComponent<engine::Canvas>();
  return o;
}

// A rectangle with its lower-left corner at `pos` in its parent, of `size`.
inline engine::RectTransform* MakeRect(testing_support::HeadlessWorld& w, const std::string& name,
                                       engine::SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
  auto* rt = w.Create(name, parent)->AddComponent<engine::RectTransform>();
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({0, 0});
  rt->SetPivot({0, 0});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

inline engine::PointerEventData Click(engine::PointerButton b = engine::PointerButton::Primary) {
  engine::PointerEventData e;
  e.button = b;
  return e;
}

// Distinct colours per state so a test can tell which one is shown.
inline std::shared_ptr<dino::CustomButtonBehaviour> Colours(float duration = 0.1f) {
  using SC = dino::CustomButtonBehaviour::StateColor;
  auto b = std::make_shared<dino::CustomButtonBehaviour>();
  b->normal = SC({1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1});
  b->highlighted = SC({1, 1, 0, 1}, {0.2f, 0.2f, 0.2f, 1});
  b->pressed = SC({1, 0, 0, 1}, {0.3f, 0.3f, 0.3f, 1});
  b->disabled = SC({0.5f, 0.5f, 0.5f, 1}, {0.4f, 0.4f, 0.4f, 1});
  b->transitionDuration = duration;
  return b;
}

}  // namespace toolkit_test
