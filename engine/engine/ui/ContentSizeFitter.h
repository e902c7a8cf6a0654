#pragma once
// Sizes its own rectangle to the minimum or preferred size of what is on it,
// per axis. Switched off, the size stays as it was; switched on, it measures again.
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };

  FitMode HorizontalFit() const { return horizontal_; }
  void SetHorizontalFit(FitMode m);
  FitMode VerticalFit() const { return vertical_; }
  void SetVerticalFit(FitMode m);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  const DrivenRectTransformTracker& Tracker() const { return tracker_; }
  void OnEnable() override;
  void OnDisable() override;
  void OnRectSizeChanged() override { SetDirty(); }

 protected:
  void SetDirty();

 private:
  void Fit(int axis);
  FitMode horizontal_ = FitMode::Unconstrained;
  FitMode vertical_ = FitMode::Unconstrained;
  DrivenRectTransformTracker tracker_;
};

}  // namespace engine
