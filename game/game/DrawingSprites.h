#pragma once
// Names and loads the packaged sprites of a drawing's pieces.
#include <string>

namespace engine {
class SceneObject;
}

namespace dino {

class DrawingSprites {
 public:
  // "DESENHO_<d>_<NN>": d without leading zero, NN the 1-based piece number in two digits.
  static std::string PieceName(int desenhoIndex, int i);
  // "GLOW_<d>_<NN>": the glowing silhouette that marks piece i's place.
  static std::string GlowName(int desenhoIndex, int i);
  // "CONTORNO_<d>": the drawing's outline under its places.
  static std::string OutlineName(int desenhoIndex);
  // Sets that sprite on the object's image; a missing or damaged picture
  // leaves the image without a sprite.
  static void SetPieceSprite(engine::SceneObject& object, int desenhoIndex, int i);
  static void SetSprite(engine::SceneObject& object, const std::string& name);
};

}  // namespace dino
