/*
 * Hashes the bytes in one pass and spells the digest as hexadecimal text.
 */
#include "engine/net/Md5.h"

#include <md5.h>

namespace engine {

std::string Md5::Hex(std::string_view data) {
  unsigned char digest[MD5_DIGEST_LENGTH];
  const unsigned int length = MD5_DIGEST_LENGTH;
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(data.data()), data.size());
  MD5Final(digest, &context);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first, so the byte 0x3a becomes "3a"; each byte gives two digits, leading zeros
    // included.
    hex.push_back(kDigits[digest[i] >> 4]);
    hex.push_back(kDigits[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace engine
