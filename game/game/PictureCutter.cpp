/*
 * Labels each pixel of a picture with one of ten pieces and measures the pieces, with the seed as
 * the only source of chance. Cut draws a fresh seed for each try and calls Attempt, which sets one
 * site in each cell of a grid, gives each pixel to the site nearest its wave-shifted position,
 * joins stray islands to a neighbour and lets Measure find boxes, areas and inscribed circles. Cut
 * takes the first try whose smallest circle is wide enough, else the best one. Measuring has to
 * come last, as joining islands moves the borders.
 */
#include "game/PictureCutter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace dino {

namespace {

// A generator of our own: the standard distributions differ between
// libraries, and the cut must not.
class SplitMix {
 public:
  explicit SplitMix(uint64_t seed) : state_(seed) {}
  uint64_t Next() {
    // The state moves by a fixed step and the result is a scrambled copy of it; unsigned overflow
    // wraps by definition. Changing a constant or a shift changes the cut that a given seed
    // yields.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // [0, 1)
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  double Between(double a, double b) { return a + (b - a) * Unit(); }

 private:
  uint64_t state_;
};

// Pieces per row, top to bottom, for the rows whose cells are nearest square.
std::vector<int> Rows(glm::ivec2 size) {
  // Each option adds up to ten, and the labels index arrays of kPieces entries, so a new option
  // must keep that sum.
  static const std::vector<std::vector<int>> options = {
      {5, 5}, {3, 4, 3}, {4, 3, 3}, {3, 2, 3, 2}, {2, 3, 2, 3}, {2, 2, 2, 2, 2}};
  std::vector<int> best;
  double bestScore = std::numeric_limits<double>::max();
  for (const auto& rows : options) {
    double score = 0;
    const double h = static_cast<double>(size.y) / static_cast<double>(rows.size());
    // The logarithm counts twice as wide and twice as high as equally bad, and a row set is judged
    // by its worst row. For 1000 x 1000, {3, 4, 3} has cells 333 and 250 wide and 333 high, so it
    // scores |ln 0.75| = 0.29, against 0.92 for {5, 5}.
    for (int n : rows) score = std::max(score, std::abs(std::log(size.x / double(n) / h)));
    // The margin gives ties to the earlier option despite rounding: {4, 3, 3} also scores 0.29
    // there, and {3, 4, 3} stays.
    if (score < bestScore - 1e-9) {
      bestScore = score;
      best = rows;
    }
  }
  return best;
}

}  // namespace

float PictureCut::SmallestInscribed() const {
  float smallest = std::numeric_limits<float>::max();
  for (const Piece& p : pieces) smallest = std::min(smallest, p.inscribed);
  // With no pieces the loop leaves the largest float, which would pass as a huge circle; 0 is
  // given instead.
  return pieces.empty() ? 0.f : smallest;
}

PictureCut PictureCutter::Cut(glm::ivec2 size, uint64_t seed, float minInscribed) {
  PictureCut best;
  float warp = 0.16f;
  SplitMix seeds(seed);
  // The warp shrinks from 0.16 to 0.12, 0.09 and so on, since weaker waves leave fewer thin necks;
  // the eighth try has none, so its borders are straight.
  for (int attempt = 0; attempt < 8; ++attempt, warp *= 0.75f) {
    PictureCut cut = Attempt(size, seeds.Next(), attempt == 7 ? 0.f : warp);
    if (cut.SmallestInscribed() >= minInscribed) return cut;
    if (best.pieces.empty() || cut.SmallestInscribed() > best.SmallestInscribed())
      best = std::move(cut);
  }
  // No try reached minInscribed, so this cut falls short of it; SmallestInscribed() tells the
  // caller by how much.
  return best;
}

PictureCut PictureCutter::Attempt(glm::ivec2 size, uint64_t seed, float warp) {
  // All draws come from this one sequence, so adding, dropping or reordering a draw changes
  // everything after it.
  SplitMix random(seed);
  const std::vector<int> rows = Rows(size);
  const double rowHeight = static_cast<double>(size.y) / static_cast<double>(rows.size());
  std::vector<glm::dvec2> sites;
  double cell = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    const double w = static_cast<double>(size.x) / rows[r];
    // The largest short side among the rows' cells; it scales the length and the strength of the
    // waves.
    cell = std::max(cell, std::min(w, rowHeight));
    // Rows slide a little against each other so the joins do not line up.
    const double shift = random.Between(-0.12, 0.12) * w;
    for (int c = 0; c < rows[r]; ++c) {
      double x = (c + 0.5) * w + random.Between(-0.18, 0.18) * w;
      // Only inner cells slide, so a row of two stays put. Slide and jitter add up to at most 0.30
      // of the width, less than the half that would take a site out of its cell.
      if (c > 0 && c + 1 < rows[r]) x += shift;
      const double y = (static_cast<double>(r) + 0.5 + random.Between(-0.15, 0.15)) * rowHeight;
      sites.emplace_back(x, y);
    }
  }
  // The warp: a few waves of about a cell's length in random directions.
  struct Wave {
    glm::dvec2 direction;
    double frequency, phase, amplitude;
    int axis;
  };
  std::vector<Wave> waves;
  for (int k = 0; k < 6; ++k) {
    const double angle = random.Between(0, 2 * M_PI);
    const double length = cell * random.Between(0.55, 1.1);
    // The braces matter: their values are worked out left to right, so the phase is drawn before
    // the strength. The last value alternates the axis, three waves moving x and three moving y.
    // For a cell of 333 and a warp of 0.16 a wave moves a pixel by less than 27, and three
    // together by less than 80.
    waves.push_back({{std::cos(angle), std::sin(angle)},
                     2 * M_PI / length,
                     random.Between(0, 2 * M_PI),
                     warp * cell * random.Between(0.6, 1.0) / 2.0,
                     k % 2});
  }

  PictureCut cut;
  cut.size = size;
  cut.label.assign(static_cast<size_t>(size.x) * size.y, 0);
  for (int y = 0; y < size.y; ++y)
    for (int x = 0; x < size.x; ++x) {
      glm::dvec2 p(x + 0.5, y + 0.5);
      glm::dvec2 q = p;
      // Each wave reads the unmoved p and adds its offset to q, so the waves do not feed on one
      // another.
      for (const Wave& w : waves)
        q[w.axis] += w.amplitude * std::sin(glm::dot(p, w.direction) * w.frequency + w.phase);
      int nearest = 0;
      double d = std::numeric_limits<double>::max();
      // A site's place in the list is the piece's number, counted row by row from the top left. On
      // equal distance the lower number wins.
      for (size_t i = 0; i < sites.size(); ++i) {
        const glm::dvec2 v = q - sites[i];
        const double dd = glm::dot(v, v);
        if (dd < d) {
          d = dd;
          nearest = static_cast<int>(i);
        }
      }
      cut.label[static_cast<size_t>(y) * size.x + x] = static_cast<uint8_t>(nearest);
    }

  // One region a piece: a stray island joins the piece around it.
  std::vector<int> component(cut.label.size(), -1);
  // Joining islands can change which regions connect, so each pass finds the regions afresh.
  for (int pass = 0; pass < 4; ++pass) {
    std::fill(component.begin(), component.end(), -1);
    std::vector<int64_t> sizes;
    std::vector<int> labelOf;
    std::vector<size_t> stack;
    for (size_t start = 0; start < cut.label.size(); ++start) {
      if (component[start] >= 0) continue;
      const int id = static_cast<int>(sizes.size());
      sizes.push_back(0);
      labelOf.push_back(cut.label[start]);
      stack.push_back(start);
      // Marked when pushed, not when popped, so a pixel enters the stack just once. The explicit
      // stack also spares a deep recursion on large regions.
      component[start] = id;
      while (!stack.empty()) {
        const size_t at = stack.back();
        stack.pop_back();
        ++sizes.back();
        const int x = static_cast<int>(at % size.x), y = static_cast<int>(at / size.x);
        const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
        for (int k = 0; k < 4; ++k) {
          if (nx[k] < 0 || ny[k] < 0 || nx[k] >= size.x || ny[k] >= size.y) continue;
          const size_t n = static_cast<size_t>(ny[k]) * size.x + nx[k];
          if (component[n] < 0 && cut.label[n] == cut.label[start]) {
            component[n] = id;
            stack.push_back(n);
          }
        }
      }
    }
    std::vector<int> largest(static_cast<size_t>(kPieces), -1);
    for (size_t c = 0; c < sizes.size(); ++c) {
      int& l = largest[static_cast<size_t>(labelOf[c])];
      // Each piece keeps its largest region, the first found on a tie; its other regions are the
      // islands.
      if (l < 0 || sizes[c] > sizes[static_cast<size_t>(l)]) l = static_cast<int>(c);
    }
    bool changed = false;
    for (size_t at = 0; at < cut.label.size(); ++at) {
      const int c = component[at];
      if (largest[cut.label[at]] == c) continue;
      // Take a neighbour's piece that is not this island.
      const int x = static_cast<int>(at % size.x), y = static_cast<int>(at / size.x);
      const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
      for (int k = 0; k < 4; ++k) {
        if (nx[k] < 0 || ny[k] < 0 || nx[k] >= size.x || ny[k] >= size.y) continue;
        const size_t n = static_cast<size_t>(ny[k]) * size.x + nx[k];
        if (component[n] != c) {
          cut.label[at] = cut.label[n];
          // The region goes along with the label, so the next pixel of the island sees this one as
          // a neighbour outside it and can follow in the same pass. A pixel still surrounded by
          // its own island waits for a later pass.
          component[at] = component[n];
          changed = true;
          break;
        }
      }
    }
    if (!changed) break;
  }
  Measure(cut);
  return cut;
}

void PictureCutter::Measure(PictureCut& cut) {
  const int w = cut.size.x, h = cut.size.y;
  cut.pieces.assign(static_cast<size_t>(kPieces), {});
  for (auto& p : cut.pieces) {
    // Starting with the box inside out lets the first pixel set both corners.
    p.min = {w, h};
    p.max = {0, 0};
  }
  // Chamfer distance to the nearest pixel outside the piece (the picture's
  // edge counts as outside).
  const float big = 1e9f, diagonal = std::sqrt(2.f);
  std::vector<float> d(cut.label.size(), big);
  auto index = [w](int x, int y) { return static_cast<size_t>(y) * w + x; };
  auto outside = [&](int x, int y, int l) {
    return x < 0 || y < 0 || x >= w || y >= h || cut.At(x, y) != l;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int l = cut.At(x, y);
      float& v = d[index(x, y)];
      const int nx[8] = {x - 1, x + 1, x, x, x - 1, x + 1, x - 1, x + 1};
      const int ny[8] = {y, y, y - 1, y + 1, y - 1, y - 1, y + 1, y + 1};
      // The first four neighbours share a side and the last four only a corner, so the order of nx
      // and ny counts. The start value is the way from the pixel's centre to that side (0.5) or
      // corner (about 0.71).
      for (int k = 0; k < 8; ++k)
        if (outside(nx[k], ny[k], l)) v = std::min(v, k < 4 ? 0.5f : 0.5f * diagonal);
    }
  // Carries distances right and down from neighbours already done; the sweep after it runs
  // backwards for the other directions. No label test is needed: beside another piece a pixel
  // already holds 0.71 or less, and a step from a neighbour costs at least 1.5.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float& v = d[index(x, y)];
      if (x > 0) v = std::min(v, d[index(x - 1, y)] + 1.f);
      if (y > 0) v = std::min(v, d[index(x, y - 1)] + 1.f);
      if (x > 0 && y > 0) v = std::min(v, d[index(x - 1, y - 1)] + diagonal);
      if (x + 1 < w && y > 0) v = std::min(v, d[index(x + 1, y - 1)] + diagonal);
    }
  for (int y = h - 1; y >= 0; --y)
    for (int x = w - 1; x >= 0; --x) {
      float& v = d[index(x, y)];
      if (x + 1 < w) v = std::min(v, d[index(x + 1, y)] + 1.f);
      if (y + 1 < h) v = std::min(v, d[index(x, y + 1)] + 1.f);
      if (x + 1 < w && y + 1 < h) v = std::min(v, d[index(x + 1, y + 1)] + diagonal);
      if (x > 0 && y + 1 < h) v = std::min(v, d[index(x - 1, y + 1)] + diagonal);
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      PictureCut::Piece& p = cut.pieces[static_cast<size_t>(cut.At(x, y))];
      p.min = glm::min(p.min, glm::ivec2(x, y));
      // The far corner is exclusive: a lone pixel at (3, 4) gives min (3, 4) and max (4, 5).
      p.max = glm::max(p.max, glm::ivec2(x + 1, y + 1));
      ++p.area;
      const float diameter = 2.f * d[index(x, y)];
      // In a strip three pixels wide the middle has distance 0.5 + 1 = 1.5, hence diameter 3. On a
      // tie the first pixel in reading order stays the centre.
      if (diameter > p.inscribed) {
        p.inscribed = diameter;
        p.centre = {x + 0.5f, y + 0.5f};
      }
    }
}

}  // namespace dino
