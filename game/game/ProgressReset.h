#pragma once
// A hidden corner where a grown-up clears the stored progress by holding a
// finger down for a few seconds; a tap or a short press does nothing. While
// the finger holds, a ring fills (one picture per step, the first empty);
// once cleared, a tick shows for a moment.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"

namespace dino {

class ProgressBadges;

class ProgressReset : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
 public:
  float holdSeconds = 3.f;
  // Updated after a reset.
  engine::Ref<ProgressBadges> badges;
  // Shown while held, its sprite the step of the hold: ringSprites[0] (an
  // empty ring) at the press, each further one after an equal share of it.
  engine::Ref<engine::Image> ring;
  std::vector<engine::SpriteHandle> ringSprites;
  // Shown for doneSeconds once the progress is cleared.
  engine::Ref<engine::SceneObject> done;
  float doneSeconds = 1.5f;

  bool Holding() const { return pressing_; }

  void OnPointerDown(const engine::PointerEventData&) override;
  void OnPointerUp(const engine::PointerEventData&) override;
  void OnEnable() override;
  void OnFrame() override;
  void OnDisable() override;

 private:
  void ShowRing(bool shown);
  bool pressing_ = false;
  bool pressFrame_ = false;
  float held_ = 0.f;
  float doneLeft_ = 0.f;
};

}  // namespace dino
