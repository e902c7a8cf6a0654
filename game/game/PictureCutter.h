#pragma once
// Cuts a picture of a given size into ten pieces with wavy edges: cells
// around jittered sites in rows, their borders bent by a smooth warp, each
// piece one connected region. Every pixel belongs to exactly one piece, so
// the pieces cover the picture and never overlap. The cut depends only on the
// size and the seed: the same picture gives the same cut, another seed
// another. Cuts whose smallest piece is too thin for a fingertip are tried
// again with a gentler warp.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace dino {

struct PictureCut {
  struct Piece {
    glm::ivec2 min{0};  // pixel box, rows from the top; max excluded
    glm::ivec2 max{0};
    int64_t area = 0;     // pixels
    float inscribed = 0;  // diameter of the largest disk inside it, pixels
    glm::vec2 centre{0};  // that disk's centre
  };
  glm::ivec2 size{0};
  std::vector<uint8_t> label;  // piece index per pixel, rows from the top
  std::vector<Piece> pieces;

  int At(int x, int y) const { return label[static_cast<size_t>(y) * size.x + x]; }
  float SmallestInscribed() const;
};

class PictureCutter {
 public:
  static constexpr int kPieces = 10;
  // `minInscribed`: the fingertip, in pixels of this picture.
  static PictureCut Cut(glm::ivec2 size, uint64_t seed, float minInscribed);

 private:
  static PictureCut Attempt(glm::ivec2 size, uint64_t seed, float warp);
  static void Measure(PictureCut& cut);
};

}  // namespace dino
