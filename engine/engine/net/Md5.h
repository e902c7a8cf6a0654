#pragma once
// The MD5 digest (OpenSSL EVP), for cache file names, not for security.
#include <string>
#include <string_view>

namespace engine {

class Md5 {
 public:
  // 32 lowercase hexadecimal digits of the digest of `data`'s bytes.
  static std::string Hex(std::string_view data);
};

}  // namespace engine
