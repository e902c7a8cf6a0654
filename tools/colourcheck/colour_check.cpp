// Checks that the round's marked place and its pieces stay visible to
// players who see colours differently: the round's screenshot and the same
// round without its mark and loose pieces are both recoloured as seen under
// deuteranopia, protanopia and tritanopia (the full-severity simulation
// matrices of Machado, Oliveira and Fernandes, 2009, applied in linear RGB),
// and within each region the two must still differ by a colour difference
// (CIE76, in Lab) a person sees at a glance.
// Usage: colour-check ROUND.png BARE.png REGIONS   (REGIONS: "what x y w h"
// lines, pixels from the top-left, as the screens tool writes them)
#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The mean difference, over the pixels the mark or piece changes, that
// counts as plainly visible: many times what is just noticeable.
constexpr double kVisible = 20.0;
// A pixel the mark or piece leaves as it was does not count.
constexpr double kChanged = 2.0;

using Mat = std::array<double, 9>;
struct Vision {
  const char* name;
  Mat m;
};
const Vision kVisions[] = {
    {"normal", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

bool Read(const std::string& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    std::fprintf(stderr, "colour-check: cannot read %s: %s\n", path.c_str(), image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    std::fprintf(stderr, "colour-check: cannot decode %s: %s\n", path.c_str(), image.message);
    return false;
  }
  return true;
}

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// sRGB bytes, seen through `m`, to CIE Lab (D65).
std::array<double, 3> Lab(const unsigned char* px, const Mat& m) {
  double r = ToLinear(px[0] / 255.0), g = ToLinear(px[1] / 255.0), b = ToLinear(px[2] / 255.0);
  double sr = std::clamp(m[0] * r + m[1] * g + m[2] * b, 0.0, 1.0);
  double sg = std::clamp(m[3] * r + m[4] * g + m[5] * b, 0.0, 1.0);
  double sb = std::clamp(m[6] * r + m[7] * g + m[8] * b, 0.0, 1.0);
  double x = (0.4124 * sr + 0.3576 * sg + 0.1805 * sb) / 0.95047;
  double y = 0.2126 * sr + 0.7152 * sg + 0.0722 * sb;
  double z = (0.0193 * sr + 0.1192 * sg + 0.9505 * sb) / 1.08883;
  auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
  return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                   (a[2] - b[2]) * (a[2] - b[2]));
}

struct Region {
  std::string what;
  int x, y, w, h;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: colour-check ROUND.png BARE.png REGIONS\n");
    return 2;
  }
  Picture round, bare;
  if (!Read(argv[1], round) || !Read(argv[2], bare)) return 2;
  if (round.width != bare.width || round.height != bare.height) {
    std::fprintf(stderr, "colour-check: the two pictures differ in size\n");
    return 2;
  }
  std::vector<Region> regions;
  std::ifstream in(argv[3]);
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    Region r;
    if (s >> r.what >> r.x >> r.y >> r.w >> r.h && r.what != "board") regions.push_back(r);
  }
  if (regions.empty()) {
    std::fprintf(stderr, "colour-check: no regions in %s\n", argv[3]);
    return 2;
  }
  bool ok = true;
  int index = 0;
  for (const Region& r : regions) {
    std::printf("%-7s %d at %d,%d %dx%d:", r.what.c_str(), index++, r.x, r.y, r.w, r.h);
    for (const Vision& v : kVisions) {
      double sum = 0;
      long changed = 0;
      for (int y = std::max(0, r.y); y < std::min(round.height, r.y + r.h); ++y)
        for (int x = std::max(0, r.x); x < std::min(round.width, r.x + r.w); ++x) {
          const size_t at = (static_cast<size_t>(y) * round.width + x) * 4;
          static const Mat kSame = kVisions[0].m;
          if (Distance(Lab(&round.rgba[at], kSame), Lab(&bare.rgba[at], kSame)) < kChanged)
            continue;
          sum += Distance(Lab(&round.rgba[at], v.m), Lab(&bare.rgba[at], v.m));
          ++changed;
        }
      const double mean = changed ? sum / static_cast<double>(changed) : 0.0;
      const bool seen = changed > 0 && mean >= kVisible;
      ok = ok && seen;
      std::printf("  %s %.1f%s", v.name, mean, seen ? "" : " (too faint)");
    }
    std::printf("\n");
  }
  std::printf("%s\n",
              ok ? "colour-check: every mark and piece stays visible" : "colour-check: FAILED");
  return ok ? 0 : 1;
}
