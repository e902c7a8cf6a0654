#include "engine/net/Sha256.h"

#include <sodium.h>

namespace engine {

std::string Sha256::Hex(std::string_view data) {
  // Once per process; later calls return at once. A failure to start is
  // met by the signature check, which refuses everything then.
  if (sodium_init() < 0) return {};
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(sizeof digest * 2);
  for (unsigned char byte : digest) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 0x0f]);
  }
  return hex;
}

}  // namespace engine
