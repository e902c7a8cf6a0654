/*
 * Builds sprite names from a drawing index and a 0-based piece index, and puts the sprite found
 * under a name on an object's image.
 */
#include "game/DrawingSprites.h"

#include <exception>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/ContentPacks.h"
#include "game/PicturePacks.h"

namespace dino {

std::string DrawingSprites::PieceName(int desenhoIndex, int i) {
  std::string number = std::to_string(i + 1);
  // Pads single digits only: i = 8 gives 09, i = 9 gives 10.
  if (i < 9) number = "0" + number;
  return "DESENHO_" + std::to_string(desenhoIndex) + "_" + number;
}

std::string DrawingSprites::GlowName(int desenhoIndex, int i) {
  // The same numbering as the piece: only the prefix differs.
  return "GLOW" + PieceName(desenhoIndex, i).substr(std::string("DESENHO").size());
}

std::string DrawingSprites::OutlineName(int desenhoIndex) {
  return "CONTORNO_" + std::to_string(desenhoIndex);
}

void DrawingSprites::SetPieceSprite(engine::SceneObject& object, int desenhoIndex, int i) {
  SetSprite(object, PieceName(desenhoIndex, i));
}

void DrawingSprites::SetSprite(engine::SceneObject& object, const std::string& name) {
  engine::Image* image = object.GetComponent<engine::Image>();
  if (!image) return;
  engine::SpriteHandle sprite;
  try {
    // The order sets priority: a pack is asked only while the handle is still empty, so a sprite
    // from Assets wins over a pack's of the same name.
    sprite = engine::Assets::Sprite(name);
    if (!sprite) sprite = ContentPacks::Sprite(name);
    if (!sprite) sprite = PicturePacks::Sprite(name);
  } catch (const std::exception& e) {
    engine::Log::Error("sprite " + name + " not loaded: " + e.what());
  }
  // Also runs after a failed load; the empty handle then replaces the previous drawing's picture.
  image->SetSprite(sprite);
}

}  // namespace dino
