/*
 * Moves the object by hit-area events: a press maps the screen point to world and stores the
 * offset from there to the object, and a drag maps the new point and adds the offset back. A press
 * that cannot be mapped leaves dragging_ false, so the drags after it do nothing.
 */
#include "engine/ui/Draggable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"

namespace engine {

void Draggable::OnCreate() {
  if (!GetComponent<HitArea>()) Owner().AddComponent<HitArea>();
}

bool Draggable::ScreenToWorld(glm::vec2 screen, glm::vec3& world) const {
  // Both paths return the object's own z, so the grab offset has z 0 and dragging keeps the depth.
  float z = GetTransform().Position().z;
  if (SceneObject* parent = Owner().Parent())
    if (Canvas* canvas = parent->GetComponentInParent<Canvas>()) {
      Affine2 toScreen, toWorld;
      if (!canvas->WorldToScreen(toScreen) || !toScreen.Inverse(toWorld)) return false;
      glm::vec2 w = toWorld.Apply(screen);
      world = {w.x, w.y, z};
      return true;
    }
  Camera* cam = Camera::Main(GetRuntime());
  if (!cam) return false;
  world = cam->ScreenToWorld({screen.x, screen.y, 0.f});
  world.z = z;
  return true;
}

void Draggable::OnHitPress(const PointerEventData& e) {
  glm::vec3 w;
  dragging_ = ScreenToWorld(e.position, w);
  // An object at x 10 pressed at world x 8 keeps offset 2; a drag to 15 puts it at 17.
  if (dragging_) grabOffset_ = GetTransform().Position() - w;
}

void Draggable::OnHitDrag(const PointerEventData& e) {
  glm::vec3 w;
  if (dragging_ && ScreenToWorld(e.position, w)) GetTransform().SetPosition(w + grabOffset_);
}

}  // namespace engine
