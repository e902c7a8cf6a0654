#pragma once
// Layout rebuild requests. A request goes to the outermost rectangle of the
// chain of layout groups above the given one; requests are coalesced and run
// once each on the frame's layout stage.
namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  static void MarkLayoutForRebuild(RectTransform& rect);
  // What the layout stage runs for each queued root, both passes at once:
  // horizontal inputs bottom-up, horizontal controllers top-down, then the
  // same vertically.
  static void Rebuild(RectTransform& root);
};

}  // namespace engine
