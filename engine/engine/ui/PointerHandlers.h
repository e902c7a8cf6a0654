#pragma once
// Pointer handler interfaces. A component implementing one receives that event
// for its object; press, release and click go to the nearest object (the hit
// one or an ancestor) that handles them, enter and leave to every object of
// the hovered chain.
#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Down and up on the same object.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class ISelectHandler {
 public:
  virtual ~ISelectHandler() = default;
  virtual void OnSelect(const PointerEventData* e) = 0;
};

class IDeselectHandler {
 public:
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect(const PointerEventData* e) = 0;
};

// Hover of the fingers beyond the first (e.pointerId from 1), each told
// apart; the enter and leave above follow the primary pointer alone.
class IExtraPointerHoverHandler {
 public:
  virtual ~IExtraPointerHoverHandler() = default;
  virtual void OnExtraPointerEnter(const PointerEventData& e) = 0;
  virtual void OnExtraPointerExit(const PointerEventData& e) = 0;
};

// Hit areas: press on the area, drag on every frame the pointer stays held
// after the press frame (moved or not), release wherever the pointer is.
class IHitAreaHandler {
 public:
  virtual ~IHitAreaHandler() = default;
  virtual void OnHitPress(const PointerEventData&) {}
  virtual void OnHitDrag(const PointerEventData&) {}
  virtual void OnHitRelease(const PointerEventData&) {}
};

}  // namespace engine
