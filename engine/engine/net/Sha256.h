#pragma once
// The SHA-256 digest (libsodium): what a content pack's bytes must hash to.
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
 public:
  // 64 lowercase hexadecimal digits of the digest of `data`'s bytes.
  static std::string Hex(std::string_view data);
};

}  // namespace engine
