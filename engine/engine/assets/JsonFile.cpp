#include "engine/assets/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/assets/AssetError.h"

namespace engine {

std::string JsonFile::ReadText(const std::filesystem::path& path, const std::string& label,
                               size_t maxBytes) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) throw AssetError(label + ": cannot read the file (" + ec.message() + ")");
  if (size > maxBytes)
    throw AssetError(label + ": file too large (" + std::to_string(size) + " bytes, limit " +
                     std::to_string(maxBytes) + ")");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(label + ": cannot open the file");
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (static_cast<size_t>(in.gcount()) != size) throw AssetError(label + ": cannot read the file");
  return text;
}

int JsonFile::Depth(const std::string& text, int limit) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
      if (deepest > limit) return deepest;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

namespace {

// Finds where parsing stops: the library's other failures (a number too
// large for a double) carry no position of their own.
class ErrorLocator : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::size_t at = 0;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception&) override {
    at = position >= token.size() ? position - token.size() : 0;  // the token's start
    return false;
  }
};

// "line L, column C" (both from 1) of the byte at `offset`.
std::string Where(const std::string& text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's text without its "[json.exception...] " prefix.
std::string Plain(const std::exception& e) {
  std::string what = e.what();
  const auto close = what.find("] ");
  if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
    what = what.substr(close + 2);
  return what;
}

}  // namespace

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& label, int maxDepth) {
  if (Depth(text, maxDepth) > maxDepth)
    throw AssetError(label + ": nested deeper than " + std::to_string(maxDepth) + " levels");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Its text already says where.
    throw AssetError(label + ": invalid JSON: " + Plain(e));
  } catch (const nlohmann::json::exception& e) {
    ErrorLocator locator;
    nlohmann::json::sax_parse(text, &locator);
    throw AssetError(label + ": invalid JSON at " + Where(text, locator.at) + ": " + Plain(e));
  }
}

nlohmann::json JsonFile::Read(const std::filesystem::path& path, const std::string& label,
                              size_t maxBytes, int maxDepth) {
  return Parse(ReadText(path, label, maxBytes), label, maxDepth);
}

bool JsonFile::IsFiniteFloat(const nlohmann::json& j) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
}

}  // namespace engine
