/*
 * Applies one of two sets of boxes to a list of rects, chosen by the screen's orientation.
 * Enabling arranges at once and subscribes to resizes; later a resize passes through SetProperty,
 * and Arrange runs again when PropertyChanged reports "portrait". Rects and boxes are matched by
 * index, so their lists must keep the same order.
 */
#include "game/ScreenArrangement.h"

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/MoreDinosCard.h"
#include "game/ProgressBadges.h"
#include "game/ScreenShape.h"

namespace dino {

void ScreenArrangement::OnEnable() {
  // Set directly, since the Arrange below runs whatever the value was.
  portrait_ = ScreenIsPortrait(*this);
  if (engine::Runtime* rt = GetRuntime())
    rt->onScreenResized.Add(this, &ScreenArrangement::OnScreenResized);
  Arrange();
}

void ScreenArrangement::OnDisable() {
  if (engine::Runtime* rt = GetRuntime())
    rt->onScreenResized.Remove(this, &ScreenArrangement::OnScreenResized);
}

void ScreenArrangement::OnScreenResized(glm::ivec2 screen) {
  SetProperty(portrait_, ScreenIsPortrait(screen), "portrait");
}

void ScreenArrangement::PropertyChanged(engine::Object*, const PropertyChangedEventArgs& args) {
  if (args.propertyName == "portrait") Arrange();
}

void ScreenArrangement::Arrange() {
  if (engine::CanvasScaler* s = scaler.Get())
    s->SetReferenceResolution(portrait_ ? portraitReference : landscapeReference);
  const std::vector<glm::vec4>& boxes = portrait_ ? portraitBoxes : landscapeBoxes;
  // Surplus rects without a box keep their present shape.
  for (size_t i = 0; i < rects.size() && i < boxes.size(); ++i) {
    engine::RectTransform* r = rects[i].Get();
    if (!r) continue;
    // Position and size go in before the cards and badges are laid out, because those follow the
    // rect's new shape.
    r->SetAnchoredPosition({boxes[i].x, boxes[i].y});
    r->SetSizeDelta({boxes[i].z, boxes[i].w});
    // A grid of cards follows its container's new shape.
    for (engine::SceneObject* child : r->Owner().Children())
      if (auto* more = child->GetComponent<MoreDinosCard>()) more->Layout();
    if (auto* badges = r->Owner().GetComponent<ProgressBadges>()) badges->Refresh();
  }
}

}  // namespace dino
