#include "engine/assets/ImageSize.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {
// Larger sizes are damage, not pictures; also keeps lround in range.
constexpr double kMaxSide = 1 << 20;

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The value of attribute `name` in an XML start tag, or nullopt.
std::optional<std::string> Attribute(const std::string& tag, const std::string& name) {
  size_t pos = 0;
  while ((pos = tag.find(name, pos)) != std::string::npos) {
    bool startsWord = pos > 0 && std::isspace(static_cast<unsigned char>(tag[pos - 1]));
    size_t eq = pos + name.size();
    while (eq < tag.size() && std::isspace(static_cast<unsigned char>(tag[eq]))) ++eq;
    if (startsWord && eq < tag.size() && tag[eq] == '=') {
      size_t q = eq + 1;
      while (q < tag.size() && std::isspace(static_cast<unsigned char>(tag[q]))) ++q;
      if (q < tag.size() && (tag[q] == '"' || tag[q] == '\'')) {
        size_t end = tag.find(tag[q], q + 1);
        if (end == std::string::npos) return std::nullopt;
        return tag.substr(q + 1, end - q - 1);
      }
    }
    pos += name.size();
  }
  return std::nullopt;
}

// A length in pixels: "120", "120.5", "120px"; other units do not count.
std::optional<double> Pixels(const std::string& s) {
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  std::string unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.pop_back();
  if (!unit.empty() && unit != "px") return std::nullopt;
  if (!(v > 0) || v > kMaxSide) return std::nullopt;
  return v;
}
}  // namespace

std::optional<glm::ivec2> ImageSize::Png(const std::vector<uint8_t>& bytes) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0) return std::nullopt;
  if (std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  uint32_t w = BigEndian32(bytes.data() + 16), h = BigEndian32(bytes.data() + 20);
  // The format caps both at 2^31 - 1; zero is invalid.
  if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return std::nullopt;
  return glm::ivec2(static_cast<int>(w), static_cast<int>(h));
}

std::optional<glm::ivec2> ImageSize::Svg(const std::string& text) {
  size_t start = std::string::npos;
  for (size_t pos = text.find("<svg"); pos != std::string::npos; pos = text.find("<svg", pos + 4)) {
    char next = pos + 4 < text.size() ? text[pos + 4] : '\0';
    if (std::isspace(static_cast<unsigned char>(next)) || next == '>' || next == '/') {
      start = pos;
      break;
    }
  }
  if (start == std::string::npos) return std::nullopt;
  size_t end = text.find('>', start);
  if (end == std::string::npos) return std::nullopt;
  std::string tag = text.substr(start, end - start);

  auto w = Attribute(tag, "width"), h = Attribute(tag, "height");
  std::optional<double> pw = w ? Pixels(*w) : std::nullopt, ph = h ? Pixels(*h) : std::nullopt;
  if (pw && ph)
    return glm::ivec2(static_cast<int>(std::lround(*pw)), static_cast<int>(std::lround(*ph)));

  if (auto box = Attribute(tag, "viewBox")) {
    std::string s = *box;
    for (char& c : s)
      if (c == ',') c = ' ';
    double v[4];
    const char* p = s.c_str();
    for (double& x : v) {
      char* e = nullptr;
      x = std::strtod(p, &e);
      if (e == p) return std::nullopt;
      p = e;
    }
    if (v[2] > 0 && v[3] > 0 && v[2] <= kMaxSide && v[3] <= kMaxSide)
      return glm::ivec2(static_cast<int>(std::lround(v[2])), static_cast<int>(std::lround(v[3])));
  }
  return std::nullopt;
}

}  // namespace engine
