#pragma once
// Pointer events for one runtime: each frame on the pointer-dispatch stage it
// hit-tests the UI front to back, sends enter/leave, down, up and click, keeps
// the selected object, then serves hit areas; a press on a UI graphic drawn
// over a hit area stays with the UI. Hover follows the pointer even
// while a press is held elsewhere.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UISystem.h"

namespace engine {

class Runtime;
class SceneObject;
class Graphic;
class HitArea;

struct RaycastResult {
  Graphic* graphic = nullptr;
  SceneObject* object = nullptr;
  int sortingOrder = 0;
};

class EventSystem {
 public:
  explicit EventSystem(Runtime& runtime);
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  // The event system of `runtime` (made on first use); null for no runtime.
  // Components pass their own runtime.
  static EventSystem* Of(Runtime* runtime);
  // The same for the running runtime, for code outside any scene (tests).
  static EventSystem* Current();

  // Graphics under a screen point, front to back.
  std::vector<RaycastResult> RaycastAll(glm::vec2 screen) const;
  // The front-most hit, or null.
  SceneObject* Raycast(glm::vec2 screen) const;

  SceneObject* CurrentSelected() const { return selected_.Get(); }
  // Deselects the old object and selects the new one (null: none).
  void SetSelectedGameObject(SceneObject* object, const PointerEventData* e = nullptr);

  SceneObject* Hovered() const { return data_.pointerEnter.Get(); }
  SceneObject* Pressed() const { return data_.pointerPress.Get(); }
  HitArea* HeldHitArea() const { return held_.Get(); }
  const PointerEventData& Data() const { return data_; }

  // Switched off, the stage sends nothing.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool e) { enabled_ = e; }

  void Register(HitArea* h);
  void Unregister(HitArea* h);

  // The pointer-dispatch stage.
  void Process();

 private:
  void HandleEnterExit(SceneObject* newEnter);
  void ProcessPress(SceneObject* over);
  void ProcessRelease(SceneObject* over);
  // A press on UI drawn over a hit area never reaches the area.
  void ProcessHitAreas(SceneObject* overUI);
  const SceneObject* IgnoredSubtree() const;
  // Calls `hit` for each graphic hit at `screen`, front to back, until it returns true.
  void VisitHits(glm::vec2 screen, const UISystem::DrawItemVisitor& hit) const;

  Runtime& runtime_;
  bool enabled_ = true;
  PointerEventData data_;
  std::vector<Ref<SceneObject>> hovered_;
  Ref<SceneObject> selected_;
  bool selecting_ = false;
  std::vector<HitArea*> hitAreas_;
  Ref<HitArea> held_;
  glm::vec2 lastPosition_{0.f};
  bool hasLast_ = false;
};

}  // namespace engine
