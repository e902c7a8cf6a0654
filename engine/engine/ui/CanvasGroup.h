#pragma once
// Alpha, interactivity and pointer blocking for an object and everything below it.
#include "engine/tween/TweenTargets.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup : public UIBehaviour, public IAlphaTarget {
 public:
  float Alpha() const { return alpha_; }
  void SetAlpha(float a) override;
  float GetAlpha() const override { return alpha_; }
  bool Interactable() const { return interactable_; }
  void SetInteractable(bool v);
  bool BlocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool v);
  // The groups above this one have no effect below it.
  bool IgnoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool v);

  // False when an enabled group on or above the object is not interactable.
  static bool AllowsInteraction(const SceneObject& object);
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

}  // namespace engine
