#include "engine/net/Md5.h"

#ifdef __EMSCRIPTEN__
#include <md5/md5.h>
#else
#include <openssl/evp.h>
#endif

#include <stdexcept>

namespace engine {

std::string Md5::Hex(std::string_view data) {
#ifdef __EMSCRIPTEN__
  // No OpenSSL in the browser build: libmd's MD5.
  unsigned char digest[MD5_DIGEST_LENGTH];
  const unsigned int length = MD5_DIGEST_LENGTH;
  MD5_CTX context;
  MD5Init(&context);
  MD5Update(&context, reinterpret_cast<const uint8_t*>(data.data()), data.size());
  MD5Final(digest, &context);
#else
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 digest failed in OpenSSL");
  }
#endif
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(kDigits[digest[i] >> 4]);
    hex.push_back(kDigits[digest[i] & 0x0f]);
  }
  return hex;
}

}  // namespace engine
