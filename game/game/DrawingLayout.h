#pragma once
// Applies the chosen drawing to the round: each piece and place gets its
// sprite, each place sits at its box on the board, each loose piece is sized
// for a child's finger, the outline is set and each number marker sits on its
// place. Boxes come from assets/drawings/layout.json.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace dino {

class MainGameState;

class DrawingLayout : public engine::Component {
 public:
  // The drawing's whole canvas (its width x height units) on screen.
  engine::Ref<engine::RectTransform> board;
  // Gets CONTORNO_<d>; unset takes the board's own image.
  engine::Ref<engine::Image> outline;
  // Shorter side of a loose piece, in its canvas units (reference pixels).
  float pieceMinSize = 160.f;
  // Longer side cap before the minimum is applied; 0 = none.
  float pieceMaxSize = 0.f;
  // Number markers are moved onto the centre of their place.
  bool markersOnPlaces = true;
  // Number markers stand on the top edge of their place (their pivot decides
  // how); wins over markersOnPlaces.
  bool markersAbovePlaces = false;
  // The drawing laid out when no main controller says which.
  int defaultDesenho = 1;
  // Data file, found by name under the assets folder.
  std::string layoutFile = "drawings/layout";
  // One image per piece, laid out like the places: each shows while its piece
  // is in place, so the drawing fills in as the child plays (the places
  // themselves go dark again when the next one is marked). May be empty.
  // Filled pictures are also put in the drawing's layer order (back to front)
  // among their siblings, so the finished board looks like the drawing.
  std::vector<engine::Ref<engine::Image>> filled;
  // One glow per place: gets the piece's glowing silhouette, sits on the
  // place (grown by the drawing's glowMargin) and shows while the place does,
  // in a layer of its own over the filled pictures.
  std::vector<engine::Ref<engine::Image>> glows;
  // Gets the finished drawing (its thumbnail).
  engine::Ref<engine::Image> finished;

  void OnFrame() override;
  void OnAfterFrame() override;

  // Throws std::runtime_error naming the file and what is wrong; nothing is
  // changed then.
  void Apply(MainGameState& game, int desenhoIndex);

  // Sizes the loose pieces for the board's scale of the moment (the screen
  // may have turned since Apply).
  void FitPieces(MainGameState& game) const;

  // Pieces of the laid-out drawing that look like piece `i` (0-based
  // indexes, `i` left out): a child cannot tell them apart.
  std::vector<int> LookAlikes(int i) const;

  struct Box {
    int number = 0;
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};
    int layer = 0;     // 0 = drawn first; missing: the number order
    std::string glow;  // sprite of its glowing silhouette; may be empty
  };
  struct Drawing {
    int index = 0;
    glm::vec2 canvas{1000.f, 800.f};
    std::string outline;
    std::string thumbnail;
    float glowMargin = 0.f;               // a glow's reach beyond its box; missing: 0
    std::vector<Box> boxes;               // by piece number - 1
    std::vector<std::vector<int>> alike;  // groups of piece numbers
  };
  // Reads drawing `desenhoIndex` from a layout text; `file` names it in errors.
  static Drawing Parse(const std::string& text, const std::string& file, int desenhoIndex);
  // The piece size: box scaled to at least `minSide` on its shorter side,
  // then capped at maxSide on its longer side when > 0; aspect kept.
  static glm::vec2 FingerSize(glm::vec2 box, float minSide, float maxSide);
  // The touch area of a piece drawn at `drawn`: at least minSide each way.
  static glm::vec2 TouchSize(glm::vec2 drawn, float minSide);

 private:
  // The layout of that drawing: a downloaded one's own, else from layoutFile.
  Drawing Read(int desenhoIndex) const;
  engine::Ref<MainGameState> game_;
  Drawing drawing_;
  std::vector<std::vector<int>> alike_;
};

}  // namespace dino
