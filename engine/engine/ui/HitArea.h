#pragma once
// A pressable area for a world or UI object, independent of the UI hit tests:
// it reports press, drag and release to the IHitAreaHandler components of its
// object. The area is its own rectangle in local space, or the object's
// RectTransform rectangle; it is tested through the canvas above it, else the
// main camera. While it holds the pointer, its object and everything below it
// are transparent to UI hit tests, so a dragged piece never hides what lies
// under the pointer.
#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class HitArea : public Component {
 public:
  // Own rectangle in local space; unset means the RectTransform's, else a unit square.
  void SetRect(const engine::Rect& r) {
    rect_ = r;
    hasRect_ = true;
  }
  void ClearRect() { hasRect_ = false; }
  engine::Rect LocalRect() const;
  // The screen point falls inside the area.
  bool Contains(glm::vec2 screen) const;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Rect rect_{-0.5f, -0.5f, 1.f, 1.f};
  bool hasRect_ = false;
};

}  // namespace engine
