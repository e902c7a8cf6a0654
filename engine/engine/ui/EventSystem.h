#pragma once
// Pointer events for one runtime: each frame on the pointer-dispatch stage it
// hit-tests the UI front to back, sends enter/leave, down, up and click, keeps
// the selected object, then serves hit areas; a press on a UI graphic drawn
// over a hit area stays with the UI. Hover follows the pointer even
// while a press is held elsewhere. The UI's events follow the primary pointer
// alone; further fingers each press, drag and release a hit area of their
// own (never one another finger holds) and tell their hover only to
// IExtraPointerHoverHandler components.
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
  // The hit area the primary pointer holds.
  HitArea* HeldHitArea() const { return held_.Get(); }
  // True while any pointer, primary or extra, holds `h`.
  bool IsHeldByAny(const HitArea* h) const;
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
  void ProcessHitAreas(const PointerState& p, PointerEventData& data, Ref<HitArea>& holder,
                       SceneObject* overUI);
  // The fingers beyond the first: hover to the handlers that tell them apart,
  // then their hit areas.
  void ProcessExtraPointers();
  // True when `o` lies under a hit area some pointer holds.
  bool Ignored(const SceneObject* o) const;
  // Calls `hit` for each graphic hit at `screen`, front to back, until it returns true.
  template <class Hit>
  void VisitHits(glm::vec2 screen, Hit&& hit) const;
  // The runtime's UISystem, found once: a service lookup hashes a type name.
  UISystem& UI() const;

  Runtime& runtime_;
  mutable UISystem* ui_ = nullptr;
  bool enabled_ = true;
  PointerEventData data_;
  std::vector<Ref<SceneObject>> hovered_;
  Ref<SceneObject> selected_;
  bool selecting_ = false;
  std::vector<HitArea*> hitAreas_;
  Ref<HitArea> held_;
  glm::vec2 lastPosition_{0.f};
  bool hasLast_ = false;
  struct Extra {
    int id = 0;
    PointerEventData data;
    Ref<HitArea> held;
    std::vector<Ref<SceneObject>> hovered;  // the hovered chain, front object first
    bool seen = false;
  };
  std::vector<Extra> extras_;
};

}  // namespace engine
