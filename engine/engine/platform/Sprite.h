#pragma once
// A decoded picture as the renderer and everything that holds one see it;
// apart from Renderer.h so holding a picture does not mean knowing the drawer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture decoded from PNG or SVG. SVG keeps its source so it can be
// rasterised again at the size it is drawn (crisp on tablets).
struct SpriteData {
  std::string name;
  int width = 0;  // natural size in pixels
  int height = 0;
  std::vector<uint8_t> pngOrSvgBytes;  // the encoded file
  bool isSvg = false;
  uint64_t id = 0;  // stable per loaded picture; the renderer caches by it
};
using SpriteHandle = std::shared_ptr<const SpriteData>;

}  // namespace engine
