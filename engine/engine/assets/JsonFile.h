#pragma once
// Reads a JSON file within limits: its size, checked before parsing, and its
// nesting depth, checked by the parse, so a hostile or damaged file cannot
// exhaust memory or stack.
#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class JsonFile {
 public:
  static constexpr size_t kDefaultMaxBytes = 16u << 20;
  static constexpr int kDefaultMaxDepth = 128;

  // Throws AssetError naming `label` (usually the file name).
  static nlohmann::json Read(const std::filesystem::path& path, const std::string& label,
                             size_t maxBytes = kDefaultMaxBytes, int maxDepth = kDefaultMaxDepth);
  static nlohmann::json Parse(const std::string& text, const std::string& label,
                              int maxDepth = kDefaultMaxDepth);
  // The whole file; throws AssetError when missing, unreadable or too large.
  static std::string ReadText(const std::filesystem::path& path, const std::string& label,
                              size_t maxBytes = kDefaultMaxBytes);
  // The same into `text`, whose buffer is kept when large enough.
  static void ReadText(const std::filesystem::path& path, const std::string& label, size_t maxBytes,
                       std::string& text);
  // A JSON number that stays finite as a float (1e39 does not).
  static bool IsFiniteFloat(const nlohmann::json& j);
};

}  // namespace engine
