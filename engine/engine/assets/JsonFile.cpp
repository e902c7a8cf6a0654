#include "engine/assets/JsonFile.h"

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

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& label, int maxDepth) {
  if (Depth(text, maxDepth) > maxDepth)
    throw AssetError(label + ": nested deeper than " + std::to_string(maxDepth) + " levels");
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Keep nlohmann's position text, drop its "[json.exception...]" prefix.
    std::string what = e.what();
    auto close = what.find("] ");
    if (what.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      what = what.substr(close + 2);
    throw AssetError(label + ": invalid JSON: " + what);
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
