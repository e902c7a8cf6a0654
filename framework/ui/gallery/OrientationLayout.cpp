/*
 * Keeps a pair of panels arranged to the shape of their parent. OnEnable measures and arranges
 * directly; after that, FollowParent runs before the first frame and on each screen resize. It
 * stores the orientation through SetProperty, whose change event leads to PropertyChanged and
 * Arrange, and Fit then sets the scale.
 */
#include "ui/gallery/OrientationLayout.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dino {

namespace {
engine::RectTransform* RectOf(const engine::Component& c) {
  return dynamic_cast<engine::RectTransform*>(&c.Owner().GetTransform());
}
}  // namespace

bool OrientationLayout::ParentIsLandscape() const {
  engine::RectTransform* own = RectOf(*this);
  if (!own) return true;
  glm::vec2 size = own->ParentRect().Size();
  // A square parent counts as landscape, as does an object without a RectTransform.
  return size.x >= size.y;
}

void OrientationLayout::OnEnable() {
  // Assigned directly, so no change is announced; that is why Arrange is called below.
  landscape_ = ParentIsLandscape();
  if (engine::Runtime* rt = GetRuntime())
    rt->onScreenResized.Add(this, &OrientationLayout::OnScreenResized);
  Arrange();
}

void OrientationLayout::OnBeforeFirstFrame() { FollowParent(); }

void OrientationLayout::OnDisable() {
  if (engine::Runtime* rt = GetRuntime())
    rt->onScreenResized.Remove(this, &OrientationLayout::OnScreenResized);
}

void OrientationLayout::OnScreenResized(glm::ivec2) { FollowParent(); }

void OrientationLayout::FollowParent() {
  if (auto* canvas = Owner().GetComponentInParent<engine::Canvas>())
    canvas->RootCanvas()->UpdateRootRect();
  SetProperty(landscape_, ParentIsLandscape(), "landscape");
  // Needed even when the orientation stays the same, since the parent may have changed size.
  Fit();
}

void OrientationLayout::PropertyChanged(engine::Object*, const PropertyChangedEventArgs& args) {
  if (args.propertyName == "landscape") Arrange();
}

void OrientationLayout::Arrange() {
  engine::RectTransform* own = RectOf(*this);
  if (!own) return;
  // With panels of 960 by 1080 the pair is 1920 by 1080 in landscape and 960 by 2160 in portrait.
  own->SetSizeDelta(landscape_ ? glm::vec2(2 * panelSize.x, panelSize.y)
                               : glm::vec2(panelSize.x, 2 * panelSize.y));
  if (first) first->SetAnchoredPosition(landscape_ ? glm::vec2(0) : glm::vec2(0, panelSize.y));
  if (second) second->SetAnchoredPosition(landscape_ ? glm::vec2(panelSize.x, 0) : glm::vec2(0));
  if (label) label->SetText(landscape_ ? "Landscape: side by side" : "Portrait: stacked");
  Fit();
}

// The pair as large as the parent allows, whole.
void OrientationLayout::Fit() {
  engine::RectTransform* own = RectOf(*this);
  if (!own) return;
  glm::vec2 parent = own->ParentRect().Size(), size = own->SizeDelta();
  // Keeps the divisions below from a zero size and the scale from becoming zero or negative.
  if (parent.x <= 0 || parent.y <= 0 || size.x <= 0 || size.y <= 0) return;
  // The tighter side decides: a 960 by 2160 pair in a 1080 by 1920 parent gets min(1.125, 0.889),
  // so its height just fits.
  float k = std::min(parent.x / size.x, parent.y / size.y);
  if (own->LocalScale().x != k) own->SetLocalScale(glm::vec3(k, k, 1));
}

}  // namespace dino
