/*
 * Places a page's master, detail and overlay panels and moves them between closed and open.
 * UpdateLayout sets the anchors for the current page shape and snaps to the stored m_MenuOpen,
 * while a toggle stores the flag, raises the event and animates. Outside the pinned landscape
 * arrangement both end in SetTransitionPos, which derives positions from the master's width, so
 * the master's anchors have to be set before it runs.
 */
#include "ui/MasterDetailLayout.h"

#include <algorithm>

#include "engine/assets/TypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "ui/ObjectExtensions.h"

namespace dino {

using engine::DrivenTransformProperties;

void MasterDetailLayout::Reflect(engine::TypeBuilder<MasterDetailLayout>& t) {
  t.Base<PageLayout>()
      .Field("onToggle", &MasterDetailLayout::m_OnMasterToggle)
      .Field("menuOpen", &MasterDetailLayout::m_MenuOpen)
      .Field("masterOffsetRight", &MasterDetailLayout::m_MasterOffsetRight)
      .Field("overlayOffsetTop", &MasterDetailLayout::m_OverlayOffsetTop)
      .Field("alwaysOpenedOnLandscape", &MasterDetailLayout::m_AlwaysOpenedOnLandscape);
}

void MasterDetailLayout::ToggleMenu() {
  m_MenuOpen = !m_MenuOpen;
  Toggle(m_MenuOpen);
}

void MasterDetailLayout::ToggleMenu(bool menuOpen) {
  m_MenuOpen = menuOpen;
  Toggle(menuOpen);
}

// In the pinned arrangement this returns before the event and the move. ToggleMenu has stored
// m_MenuOpen by then, so the next unpinned UpdateLayout shows that state.
void MasterDetailLayout::Toggle(bool v) {
  if (IsLandscape() && m_AlwaysOpenedOnLandscape) return;
  m_MenuOpen = v;
  m_OnMasterToggle.Invoke(v);
  SetTransitionPos(v ? 1.f : 0.f, false);
}

float MasterDetailLayout::GetMasterWidth() { return master ? master->Rect().width : 0.f; }

void MasterDetailLayout::SetTransitionPos(float i, bool instant) {
  i = std::clamp(i, 0.f, 1.f);
  // With a master 300 wide, i = 1 puts detail at x = 300 and master at 0; i = 0 puts detail at 0
  // and master at -300, just past the left edge. Without a master the width is 0 and detail stays
  // at 0.
  const float m = GetMasterWidth();
  engine::Runtime* rt = GetRuntime();
  const bool playing = rt && rt->IsPlaying();
  if (playing && !instant) {
    if (engine::RectTransform* d = detail.Get()) {
      glm::vec3 p = d->LocalPosition();
      engine::Tweens::LocalMove(*d, {i * m, p.y, p.z}, menuTransitionDuration, true);
    }
    if (engine::RectTransform* ms = master.Get()) {
      glm::vec3 p = ms->LocalPosition();
      engine::Tweens::LocalMove(*ms, {i * m - m, p.y, p.z}, menuTransitionDuration, true);
    }
    if (engine::CanvasGroup* cg = overlayCanvasGroup.Get()) {
      engine::Tweens::Fade(*cg, i, menuTransitionDuration);
      // Switched at once, not when the fade ends, so a closing overlay stops blocking input while
      // still visible.
      cg->SetBlocksRaycasts(i > 0.f);
    }
    return;
  }
  if (detail) detail->SetAnchoredPosition({i * m, 0.f});
  if (master) master->SetAnchoredPosition({i * m - m, 0.f});
  if (engine::CanvasGroup* cg = overlayCanvasGroup.Get()) {
    cg->SetAlpha(i);
    cg->SetBlocksRaycasts(i > 0.f);
  }
}

// An existing direct child is used as it stands; only a newly made overlay gets the
// half-transparent black image and the CanvasGroup. A found overlay may therefore lack the group,
// which is why its users check for null.
engine::RectTransform* MasterDetailLayout::FindOrCreatePanel(const char* name, bool isOverlay) {
  if (auto* r = ObjectExtensions::FindObject<engine::RectTransform>(*this, name, false)) return r;
  engine::SceneObject* o = engine::SceneObject::Create(name, &Owner());
  auto* r = o->AddComponent<engine::RectTransform>();
  if (isOverlay) {
    o->AddComponent<engine::Image>()->SetColor(engine::Color::FromBytes(0, 0, 0, 128));
    o->AddComponent<engine::CanvasGroup>();
  }
  return r;
}

void MasterDetailLayout::FindObjects() {
  detail = FindOrCreatePanel("Detail", false);
  overlay = FindOrCreatePanel("Overlay", true);
  overlayCanvasGroup = overlay->Owner().GetComponent<engine::CanvasGroup>();
  master = FindOrCreatePanel("Master", false);
}

// The base call runs FindObjects, so the panels are there before they are moved to the closed
// position.
void MasterDetailLayout::OnCreate() {
  PageLayout::OnCreate();
  SetTransitionPos(0.f, true);
}

void MasterDetailLayout::UpdateLayout() {
  PageLayout::UpdateLayout();
  if (engine::RectTransform* m = master.Get()) {
    m->SetAnchorMin({0.f, 0.f});
    m->SetPivot({0.f, 1.f});
    m->SetLocalScale(glm::vec3(1.f));
    m->SetSizeDelta({0.f, 0.f});
  }
  if (engine::RectTransform* d = detail.Get()) {
    d->SetPivot({0.f, 1.f});
    d->SetAnchorMax({1.f, 1.f});
    d->SetLocalScale(glm::vec3(1.f));
    d->SetSizeDelta({0.f, 0.f});
  }
  if (engine::RectTransform* o = overlay.Get()) {
    // The offset lowers the top edge and the size delta shortens the panel by the same amount,
    // keeping the bottom in place: on a page 800 high, t = 50 gives an overlay 750 high.
    const float t = m_OverlayOffsetTop;
    o->SetPivot({0.f, 1.f});
    o->SetAnchorMin({0.f, 0.f});
    o->SetAnchorMax({1.f, 1.f});
    o->SetAnchoredPosition({0.f, -t});
    o->SetLocalScale(glm::vec3(1.f));
    o->SetSizeDelta({0.f, -t});
  }
  // Both panels meet at the 0.4 anchor: on a page 1000 wide, master spans 0 to 400 and detail 400
  // to 1000, whatever m_MenuOpen says.
  if (IsLandscape() && m_AlwaysOpenedOnLandscape) {
    if (detail) {
      detail->SetAnchorMin({0.4f, 0.f});
      detail->SetAnchoredPosition({0.f, 0.f});
    }
    if (master) {
      master->SetAnchorMax({0.4f, 1.f});
      master->SetAnchoredPosition({0.f, 0.f});
    }
    if (engine::CanvasGroup* cg = overlayCanvasGroup.Get()) {
      cg->SetAlpha(0.f);
      cg->SetBlocksRaycasts(false);
    }
    return;
  }
  // A page 1000 wide with an offset of 200 gives a share of 0.8, so an open master leaves 200 free
  // on the right.
  const float w = rectTransform().Rect().width;
  // A page of no width yet gets a full-width master instead of NaN anchors.
  const float share = w > 0.f ? (w - m_MasterOffsetRight) / w : 1.f;
  if (master) master->SetAnchorMax({share, 1.f});
  // Undoes the 0.4 left behind by the pinned arrangement.
  if (detail) detail->SetAnchorMin({0.f, 0.f});
  SetTransitionPos(m_MenuOpen ? 1.f : 0.f, true);
}

void MasterDetailLayout::SetLayoutHorizontal() { PageLayout::SetLayoutHorizontal(); }

void MasterDetailLayout::SetLayoutVertical() {
  // Clearing also drops the page entry added by SetLayoutHorizontal, so the page is added again
  // along with its panels.
  m_Tracker.Clear();
  m_Tracker.Add(this, &rectTransform(), DrivenTransformProperties::All);
  const auto panel = DrivenTransformProperties::AnchoredPosition |
                     DrivenTransformProperties::AnchorMin | DrivenTransformProperties::AnchorMax |
                     DrivenTransformProperties::SizeDelta | DrivenTransformProperties::Pivot;
  for (engine::RectTransform* r : {master.Get(), detail.Get(), overlay.Get()})
    if (r) m_Tracker.Add(this, r, panel);
}

}  // namespace dino
