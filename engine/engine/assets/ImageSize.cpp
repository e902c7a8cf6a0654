/*
 * Tells PNG from SVG data by its first bytes and works out a picture's width and height in pixels.
 * A PNG's numbers sit at fixed offsets; for an SVG the opening tag is cut out of the text and its
 * width, height and viewBox attributes go through the small parsers in the unnamed namespace.
 * Those parsers return nothing for input they cannot use, and Svg throws only when no size can be
 * made from what is left. Neither Png nor Svg runs the format tests itself.
 */
#include "engine/assets/ImageSize.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {

// The caller makes sure that at + 3 is inside b. Bytes 00 00 01 00 give 256.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
         uint32_t{b[at + 3]};
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Takes one number off the front of s, with the blanks and commas before it, so repeated calls
// walk through a list such as "0,0 24 12".
std::optional<double> ParseNumber(std::string_view& s) {
  while (!s.empty() && (IsSpace(s.front()) || s.front() == ',')) s.remove_prefix(1);
  // from_chars does not accept a leading plus sign.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars reads "inf" and "nan" as numbers, so finiteness needs its own test.
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  s.remove_prefix(static_cast<size_t>(end - s.data()));
  return value;
}

// An SVG length in pixels; nothing for relative units (%, em) that need a context.
std::optional<double> ParseLength(std::string_view s) {
  // ParseNumber leaves the unit in s: "12pt" becomes 12 and "pt", which comes to 12 * 96 / 72 = 16
  // pixels.
  auto value = ParseNumber(s);
  if (!value) return std::nullopt;
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  if (s.empty() || s == "px") return value;
  if (s == "pt") return *value * 96.0 / 72.0;
  if (s == "pc") return *value * 16.0;
  if (s == "in") return *value * 96.0;
  if (s == "cm") return *value * 96.0 / 2.54;
  if (s == "mm") return *value * 96.0 / 25.4;
  return std::nullopt;
}

// Attribute `name` of the tag text (between "<svg" and ">"), if present.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
  size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    const size_t nameStart = i;
    while (i < tag.size() && !IsSpace(tag[i]) && tag[i] != '=') ++i;
    const std::string_view attr = tag.substr(nameStart, i - nameStart);
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      if (i == nameStart) ++i;  // a stray character such as '/'
      continue;
    }
    ++i;
    while (i < tag.size() && IsSpace(tag[i])) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const char quote = tag[i++];
    const size_t valueEnd = tag.find(quote, i);
    if (valueEnd == std::string_view::npos) return std::nullopt;
    // The whole name is compared, so "stroke-width" is not taken for "width".
    if (attr == name) return tag.substr(i, valueEnd - i);
    i = valueEnd + 1;
  }
  return std::nullopt;
}

}  // namespace

bool ImageSize::IsPng(const std::vector<uint8_t>& b) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return b.size() >= 8 && std::equal(kSignature, kSignature + 8, b.begin());
}

bool ImageSize::LooksLikeSvg(const std::vector<uint8_t>& b) {
  size_t i = 0;
  if (b.size() >= 3 && b[0] == 0xef && b[1] == 0xbb && b[2] == 0xbf) i = 3;  // UTF-8 mark
  while (i < b.size() && IsSpace(static_cast<char>(b[i]))) ++i;
  return i < b.size() && b[i] == '<';
}

glm::dvec2 ImageSize::Png(const std::vector<uint8_t>& b) {
  // The 24 bytes are signature (8), chunk length (4), chunk type (4), width at 16 and height at
  // 20.
  if (b.size() < 24 || std::string_view(reinterpret_cast<const char*>(&b[12]), 4) != "IHDR")
    throw std::runtime_error("PNG without a header chunk");
  return {static_cast<double>(BigEndian32(b, 16)), static_cast<double>(BigEndian32(b, 20))};
}

glm::dvec2 ImageSize::Svg(std::string_view text) {
  size_t start = 0;
  for (;;) {
    start = text.find("<svg", start);
    if (start == std::string_view::npos) throw std::runtime_error("no <svg> element");
    const size_t after = start + 4;
    // The element name must end here, or a longer name that starts with svg would match.
    if (after < text.size() && (IsSpace(text[after]) || text[after] == '>' || text[after] == '/'))
      break;
    start = after;
  }
  // The tag ends at the first '>' outside quotes.
  size_t end = start + 4;
  char quote = 0;
  for (; end < text.size(); ++end) {
    const char c = text[end];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      break;
    }
  }
  if (end >= text.size()) throw std::runtime_error("the <svg> element is not closed");
  const std::string_view tag = text.substr(start + 4, end - start - 4);

  std::optional<double> width, height;
  if (auto w = Attribute(tag, "width")) width = ParseLength(*w);
  if (auto h = Attribute(tag, "height")) height = ParseLength(*h);
  std::optional<glm::dvec2> box;
  if (auto viewBox = Attribute(tag, "viewBox")) {
    std::string_view rest = *viewBox;
    // These are initialised left to right, each taking the next number from rest: "0 0 24 12"
    // gives w 24 and h 12.
    auto x = ParseNumber(rest), y = ParseNumber(rest), w = ParseNumber(rest), h = ParseNumber(rest);
    // Positive sides keep the divisions below from dividing by zero.
    if (x && y && w && h && *w > 0 && *h > 0) box = glm::dvec2(*w, *h);
  }
  if (width && height) return {*width, *height};
  if (box) {
    // Width 48 with a 24 by 12 box gives height 48 * 12 / 24 = 24. A width such as "100%" counts
    // as missing.
    if (width) return {*width, *width * box->y / box->x};
    if (height) return {*height * box->x / box->y, *height};
    return *box;
  }
  throw std::runtime_error("the <svg> element has neither a width and height nor a viewBox");
}

}  // namespace engine
