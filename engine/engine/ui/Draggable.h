#pragma once
// Keeps its object under the pointer while its hit area is held; the grab
// offset is kept so the object does not jump to the finger.
#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Draggable : public Component, public IHitAreaHandler {
 public:
  void OnCreate() override;
  void OnHitPress(const PointerEventData& e) override;
  void OnHitDrag(const PointerEventData& e) override;
  bool IsDragging() const { return dragging_; }
  void OnHitRelease(const PointerEventData&) override { dragging_ = false; }

 private:
  // Screen pixels to world, through the canvas above or the main camera.
  bool ScreenToWorld(glm::vec2 screen, glm::vec3& world) const;
  glm::vec3 grabOffset_{0.f};
  bool dragging_ = false;
};

}  // namespace engine
