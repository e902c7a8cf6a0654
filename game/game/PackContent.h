#pragma once
// What a checked drawing pack holds: its layout and its pictures by name.
#include <map>
#include <string>

#include "engine/platform/Sprite.h"

namespace dino {

struct PackContent {
  std::string layout;  // a layout file's text with the one drawing
  std::map<std::string, engine::SpriteHandle> pictures;
};

}  // namespace dino
