#pragma once
// How a text is set, apart from Renderer.h so a text component's users do not
// see the drawer.
#include <string>

namespace engine {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextStyle {
  std::string font;  // font file name in the assets' fonts folder; empty = default
  int size = 32;     // pixels at canvas scale 1
  TextAlign align = TextAlign::MiddleCenter;
  bool wrap = true;
};

}  // namespace engine
