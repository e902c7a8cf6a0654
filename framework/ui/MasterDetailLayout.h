#pragma once
// A page with a slide-in menu: "Master" slides in from the left over a dimming
// "Overlay" and pushes "Detail" to the right. A landscape page can instead show
// master (left 40 %) and detail side by side for good.
#include "engine/core/Object.h"
#include "ui/PageLayout.h"
#include "ui/UIEvent.h"

namespace engine {
class CanvasGroup;
}

namespace dino {

class MasterDetailLayout : public PageLayout {
 public:
  // Raised with the new open state on each toggle.
  class MasterDetailEvent : public UIEvent<bool> {};

  MasterDetailEvent& onToggle() { return m_OnMasterToggle; }
  void setOnToggle(const MasterDetailEvent& e) { m_OnMasterToggle = e; }

  // Writing jumps to the new state at once, without onToggle.
  bool menuOpen() const { return m_MenuOpen; }
  void setMenuOpen(bool v) { SetProperty(m_MenuOpen, v); }
  float masterOffsetRight() const { return m_MasterOffsetRight; }
  void setMasterOffsetRight(float v) { SetProperty(m_MasterOffsetRight, v); }
  float overlayOffsetTop() const { return m_OverlayOffsetTop; }
  void setOverlayOffsetTop(float v) { SetProperty(m_OverlayOffsetTop, v); }
  bool alwaysOpenedOnLandscape() const { return m_AlwaysOpenedOnLandscape; }
  void setAlwaysOpenedOnLandscape(bool v) { SetProperty(m_AlwaysOpenedOnLandscape, v); }
  float MenuTransitionDuration() const { return menuTransitionDuration; }

  // Animated while playing; ignored in the side-by-side arrangement.
  void ToggleMenu();
  void ToggleMenu(bool menuOpen);
  // 0 closed, 1 open; clamped.
  void SetTransitionPos(float i, bool instant);
  float GetMasterWidth();

  engine::RectTransform* Master() const { return master.Get(); }
  engine::RectTransform* Overlay() const { return overlay.Get(); }
  engine::RectTransform* Detail() const { return detail.Get(); }
  engine::CanvasGroup* OverlayCanvasGroup() const { return overlayCanvasGroup.Get(); }

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  void OnCreate() override;

 protected:
  void UpdateLayout() override;
  void FindObjects() override;

  engine::Ref<engine::RectTransform> master;
  engine::Ref<engine::RectTransform> overlay;
  engine::Ref<engine::CanvasGroup> overlayCanvasGroup;
  engine::Ref<engine::RectTransform> detail;

 private:
  friend class engine::TypeRegistry;
  static void Reflect(engine::TypeBuilder<MasterDetailLayout>& t);

  void Toggle(bool v);
  engine::RectTransform* FindOrCreatePanel(const char* name, bool isOverlay);

  MasterDetailEvent m_OnMasterToggle;
  bool m_MenuOpen = false;
  float m_MasterOffsetRight = 0.f;
  float m_OverlayOffsetTop = 0.f;
  bool m_AlwaysOpenedOnLandscape = false;
  const float menuTransitionDuration = 0.65f;
};

}  // namespace dino
