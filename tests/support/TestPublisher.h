#pragma once
// A publisher's Ed25519 key pair made for one test (libsodium): signs what
// the test serves, and the game trusts it through its CONTENT_PUBLIC_KEY
// setting.
#include <sodium.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/settings/StoredSettings.h"

namespace test_support {

class TestPublisher {
 public:
  TestPublisher() {
    if (sodium_init() < 0) throw std::runtime_error("libsodium did not start");
    crypto_sign_keypair(pk_, sk_);
  }

  std::string PublicKey() const { return Base64(pk_, sizeof pk_); }
  // The base64 of the detached signature of exactly `bytes`.
  std::string Sign(std::string_view bytes) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(bytes.data()),
                         bytes.size(), sk_);
    return Base64(sig, sizeof sig);
  }
  // The game believes this publisher from now on (the data folder's settings).
  void Trust() const {
    engine::StoredSettings::Instance().SetString("CONTENT_PUBLIC_KEY", PublicKey());
  }

 private:
  static std::string Base64(const unsigned char* bytes, std::size_t n) {
    std::string out(sodium_base64_ENCODED_LEN(n, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), bytes, n, sodium_base64_VARIANT_ORIGINAL);
    out.resize(std::strlen(out.c_str()));
    return out;
  }

  unsigned char pk_[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk_[crypto_sign_SECRETKEYBYTES];
};

}  // namespace test_support
