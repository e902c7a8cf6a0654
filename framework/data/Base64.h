#pragma once
// Binary bytes as text for JSON files (the standard alphabet, padded).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dino {

class Base64 {
 public:
  static std::string Encode(const std::vector<uint8_t>& bytes);
  // Empty when the text holds anything but the alphabet and its padding.
  static std::optional<std::vector<uint8_t>> Decode(std::string_view text);
};

}  // namespace dino
