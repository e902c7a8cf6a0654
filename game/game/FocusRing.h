#pragma once
// The ring that shows where the keys, a pad or a switch are: drawn around the
// focused piece, place or button on a canvas above every screen, in a dark
// and a light band so it reads on any colour. It follows its target as the
// target moves, and hides when the target goes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Runtime;
}

namespace dino {

class FocusRing : public engine::Component {
 public:
  // The ring itself, a child of this canvas anchored at its lower-left.
  engine::Ref<engine::RectTransform> ring;
  // Space between the target's edge and the ring, in this canvas's units.
  float margin = 14.f;

  // The ring of the running scenes, or null.
  static FocusRing* Of(engine::Runtime* runtime);

  // Rings `target` (a UI object); null hides the ring.
  void Show(engine::SceneObject* target);
  void Hide() { Show(nullptr); }
  engine::SceneObject* Target() const { return target_.Get(); }
  bool Visible() const;

  void OnAfterFrame() override;

 private:
  void Place();
  engine::Ref<engine::SceneObject> target_;
};

}  // namespace dino
