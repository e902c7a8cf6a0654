#pragma once
// Records which properties of which rectangles a component drives, so others
// (and tools) can tell that those values are not theirs to set.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class RectTransform;

enum class DrivenTransformProperties : uint32_t {
  None = 0,
  AnchoredPositionX = 1 << 1,
  AnchoredPositionY = 1 << 2,
  AnchorMinX = 1 << 3,
  AnchorMinY = 1 << 4,
  AnchorMaxX = 1 << 5,
  AnchorMaxY = 1 << 6,
  SizeDeltaX = 1 << 7,
  SizeDeltaY = 1 << 8,
  PivotX = 1 << 9,
  PivotY = 1 << 10,
  Rotation = 1 << 11,
  ScaleX = 1 << 12,
  ScaleY = 1 << 13,
  AnchoredPosition = AnchoredPositionX | AnchoredPositionY,
  AnchorMin = AnchorMinX | AnchorMinY,
  AnchorMax = AnchorMaxX | AnchorMaxY,
  Anchors = AnchorMin | AnchorMax,
  SizeDelta = SizeDeltaX | SizeDeltaY,
  Pivot = PivotX | PivotY,
  Scale = ScaleX | ScaleY,
  All = 0x3FFE,
};

constexpr DrivenTransformProperties operator|(DrivenTransformProperties a,
                                              DrivenTransformProperties b) {
  return static_cast<DrivenTransformProperties>(static_cast<uint32_t>(a) |
                                                static_cast<uint32_t>(b));
}
constexpr DrivenTransformProperties operator&(DrivenTransformProperties a,
                                              DrivenTransformProperties b) {
  return static_cast<DrivenTransformProperties>(static_cast<uint32_t>(a) &
                                                static_cast<uint32_t>(b));
}

class DrivenRectTransformTracker {
 public:
  struct Entry {
    Ref<Component> driver;
    Ref<RectTransform> rect;
    DrivenTransformProperties properties;
  };

  // Adds to what `driver` drives on `rect` (None records the link only).
  void Add(Component* driver, RectTransform* rect, DrivenTransformProperties properties);
  void Clear() { entries_.clear(); }

  const std::vector<Entry>& Entries() const { return entries_; }
  // What this tracker records as driven on `rect`.
  DrivenTransformProperties DrivenOn(const RectTransform* rect) const;
  bool Drives(const RectTransform* rect, DrivenTransformProperties p) const {
    return (DrivenOn(rect) & p) == p;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
