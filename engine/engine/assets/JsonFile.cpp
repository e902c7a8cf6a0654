/*
 * Loads a file into a string after checking its size, and turns JSON text into nlohmann values
 * through JsonDom. Read chains the two steps, and failures of the file access come out as
 * AssetError with the caller's label.
 */
#include "engine/assets/JsonFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/assets/AssetError.h"
#include "engine/assets/JsonDom.h"

namespace engine {

std::string JsonFile::ReadText(const std::filesystem::path& path, const std::string& label,
                               size_t maxBytes) {
  std::string text;
  ReadText(path, label, maxBytes, text);
  return text;
}

void JsonFile::ReadText(const std::filesystem::path& path, const std::string& label,
                        size_t maxBytes, std::string& text) {
  // With an error code, file_size does not throw its own exception, so the message can carry the
  // label.
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) throw AssetError(label + ": cannot read the file (" + ec.message() + ")");
  if (size > maxBytes)
    throw AssetError(label + ": file too large (" + std::to_string(size) + " bytes, limit " +
                     std::to_string(maxBytes) + ")");
  // Plain C streams: a file stream would allocate and set up a buffer of its
  // own for a single read.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!in) throw AssetError(label + ": cannot open the file");
  // Clearing keeps the buffer and leaves no old text to copy if reserve has to grow it.
  text.clear();
  text.reserve(static_cast<size_t>(size) + simdjson::SIMDJSON_PADDING);  // the parser copies not
  text.resize(static_cast<size_t>(size));
  // A file that became shorter since its size was taken ends up here too.
  if (std::fread(text.data(), 1, text.size(), in.get()) != text.size())
    throw AssetError(label + ": cannot read the file");
}

nlohmann::json JsonFile::Parse(const std::string& text, const std::string& label, int maxDepth) {
  // The parsed tree lives in a parser that the thread's next Parse reuses, so it is converted to
  // independent values at once.
  return JsonDom::ToJson(JsonDom::Parse(text, label, maxDepth));
}

nlohmann::json JsonFile::Read(const std::filesystem::path& path, const std::string& label,
                              size_t maxBytes, int maxDepth) {
  return Parse(ReadText(path, label, maxBytes), label, maxDepth);
}

bool JsonFile::IsFiniteFloat(const nlohmann::json& j) {
  if (!j.is_number()) return false;
  // The range is compared as a double, before any narrowing to float.
  const double v = j.get<double>();
  return std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max();
}

}  // namespace engine
