#pragma once
// The page's picture input hands a picked file (or a photo just taken) to
// the game through dino_import_picture, as a dropped file on the desktop.
namespace engine {
class Runtime;
}

namespace dino {

class PictureInput {
 public:
  static void Attach(engine::Runtime& runtime);
};

}  // namespace dino
