/*
 * Tells PNG from SVG by content, takes the picture's natural size, and wraps the undecoded bytes
 * in a sprite. NaturalSize reports format and size, Fits checks the limits, and only then does
 * Make allocate the sprite and draw an id. Unusable bytes and a size outside the limits both leave
 * Make as an AssetError that starts with the label.
 */
#include "engine/assets/SpriteMaker.h"

#include <atomic>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "engine/assets/AssetError.h"
#include "engine/assets/ImageSize.h"

namespace engine {

namespace {

// Atomic, so calls to Make on different threads draw different ids; counting starts at 1.
std::atomic<uint64_t> g_nextId{1};

glm::dvec2 NaturalSize(const std::vector<uint8_t>& bytes, bool& svg) {
  if (bytes.empty()) throw std::runtime_error("no bytes to decode as a picture");
  svg = false;
  if (ImageSize::IsPng(bytes)) return ImageSize::Png(bytes);
  if (!ImageSize::LooksLikeSvg(bytes)) throw std::runtime_error("neither PNG nor SVG");
  svg = true;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Entities can expand a small file a billion times over in the decoder.
  if (text.find("<!ENTITY") != std::string_view::npos)
    throw std::runtime_error("an SVG that declares XML entities is refused");
  return ImageSize::Svg(text);
}

}  // namespace

// Judges the rounded size: 0.5 becomes 1 and passes, 0.4 becomes 0 and fails. Both limits apply,
// so 8192 x 2048 is exactly kMaxPixels and passes, while 8192 x 2049 fails.
bool SpriteMaker::Fits(glm::dvec2 size) {
  const double width = std::round(size.x), height = std::round(size.y);
  // Negated so NaN fails too.
  return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
         width * height <= static_cast<double>(kMaxPixels);
}

SpriteHandle SpriteMaker::Make(std::vector<uint8_t> bytes, std::string name,
                               const std::string& label) {
  bool svg = false;
  glm::dvec2 size;
  try {
    size = NaturalSize(bytes, svg);
  } catch (const std::runtime_error& e) {
    throw AssetError(label + ": " + e.what());
  }
  if (!Fits(size)) {
    std::ostringstream message;
    message << label << ": " << (svg ? "SVG" : "PNG") << " size " << size.x << " x " << size.y
            << " is outside the limits for a picture (1 to " << kMaxSide << " pixels a side, "
            << kMaxPixels << " pixels in all)";
    throw AssetError(message.str());
  }
  auto sprite = std::make_shared<SpriteData>();
  sprite->name = std::move(name);
  // Rounds just as Fits did, so the stored sides are the ones checked and the casts cannot
  // overflow.
  sprite->width = static_cast<int>(std::round(size.x));
  sprite->height = static_cast<int>(std::round(size.y));
  sprite->pngOrSvgBytes = std::move(bytes);
  sprite->isSvg = svg;
  sprite->id = g_nextId++;
  return sprite;
}

}  // namespace engine
