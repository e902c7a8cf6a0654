#pragma once
// What a pointer handler is told about the pointer.
#include <glm/glm.hpp>

#include "engine/core/Input.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  glm::vec2 position{0.f};       // pixels from the lower-left
  glm::vec2 delta{0.f};          // since the last frame
  glm::vec2 pressPosition{0.f};  // where the current or last press began
  PointerButton button = PointerButton::Primary;
  Ref<SceneObject> pointerEnter;     // the object under the pointer
  Ref<SceneObject> pointerPress;     // the object that took the press
  Ref<SceneObject> rawPointerPress;  // the object hit by the press
  bool eligibleForClick = false;
  int pointerId = 0;  // 0: the primary pointer; further fingers from 1
  bool IsPrimary() const { return button == PointerButton::Primary; }
};

}  // namespace engine
