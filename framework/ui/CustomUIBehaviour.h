#pragma once
// A UI component with deferred layout: anything that changes it marks it
// dirty, and once per frame a dirty component runs UpdateLayout. Lives on a
// rectangle (added on creation when missing).
#include <string>
#include <unordered_map>

#include "engine/core/Object.h"
#include "engine/ui/DrivenRectTransformTracker.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/DefaultEquality.h"

namespace dino {

class CustomUIBehaviour : public engine::UIBehaviour {
 public:
  // True when the value differed and was stored; the component is then dirty.
  template <class T>
  bool SetProperty(T& backingStore, const T& value, const std::string& propertyName) {
    if (DefaultEquals(backingStore, value)) return false;
    backingStore = value;
    SetDirty(propertyName);
    return true;
  }

 protected:
  CustomUIBehaviour();

  // The rectangle of the own object, cached after the first look-up.
  engine::RectTransform& rectTransform();

  // An empty name marks (and asks about) the whole component.
  void SetDirty(const std::string& propertyName = {});
  bool IsDirty(const std::string& propertyName = {}) const;
  void Validate(const std::string& propertyName);

  virtual void UpdateLayout();
  // Looks up the component's parts; runs once, on creation.
  virtual void FindObjects() {}

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnRectSizeChanged() override { SetDirty(""); }
  void OnChildrenChanged() override { SetDirty(""); }
  void OnAnimationApplied() override { SetDirty(""); }

  engine::DrivenRectTransformTracker m_Tracker;

 private:
  engine::Ref<engine::RectTransform> m_Rect;
  bool m_IsDirty = false;
  std::unordered_map<std::string, bool> m_DirtyProps;
};

}  // namespace dino
