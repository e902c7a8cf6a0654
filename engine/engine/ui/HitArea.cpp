/*
 * Tests screen points against a local rectangle and registers the area with the EventSystem while
 * enabled. Contains joins local-to-world with world-to-screen, inverts the result and checks the
 * point in local space, so rotation and scale are taken into account.
 */
#include "engine/ui/HitArea.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

engine::Rect HitArea::LocalRect() const {
  // An explicit rectangle wins over the RectTransform's; with neither, the stored rect_ is used as
  // it stands.
  if (hasRect_) return rect_;
  if (auto* rt = GetTransform().AsRect()) return rt->Rect();
  return rect_;
}

bool HitArea::Contains(glm::vec2 screen) const {
  Affine2 toScreen;
  bool mapped = false;
  for (const SceneObject* o = OwnerPtr(); o && !mapped; o = o->Parent())
    for (Canvas* c : o->GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) {
        // The nearest active canvas picks the root whose mapping is used; if that fails there is
        // no fallback to the main camera.
        if (!c->RootCanvas()->WorldToScreen(toScreen)) return false;
        mapped = true;
        break;
      }
  if (!mapped) {
    Camera* cam = Camera::Main(GetRuntime());
    if (!cam) return false;
    toScreen = cam->WorldToScreenAffine();
  }
  Affine2 inv;
  // A flattened transform, such as zero scale, has no inverse and is never hit.
  if (!(toScreen * Affine2::FromMat4(GetTransform().LocalToWorld())).Inverse(inv)) return false;
  return LocalRect().Contains(inv.Apply(screen));
}

void HitArea::OnEnable() {
  if (Runtime* rt = GetRuntime()) rt->Service<EventSystem>().Register(this);
}

void HitArea::OnDisable() {
  if (Runtime* rt = GetRuntime())
    if (auto* es = rt->FindService<EventSystem>()) es->Unregister(this);
}

}  // namespace engine
