#pragma once
// Ed25519 detached signatures (libsodium): whether a publisher signed
// exactly these bytes. Keys and signatures travel as standard base64 text
// (padded, "+/"), a key of 32 bytes, a signature of 64.
#include <string>
#include <string_view>

namespace engine {

class Signature {
 public:
  static constexpr std::size_t kKeyBytes = 32;
  static constexpr std::size_t kSignatureBytes = 64;

  // Empty when `signature` is `publicKey`'s signature of `bytes`; otherwise
  // the reason, for a message: "no signature", "the signature is not base64
  // of 64 bytes", "no publisher key", "the publisher key is not base64 of 32
  // bytes", "the signature does not check". Any thread.
  static std::string Check(std::string_view bytes, std::string_view signature,
                           std::string_view publicKey);
  // Whether `publicKey` is base64 of a key of the right length.
  static bool IsKey(std::string_view publicKey);
};

}  // namespace engine
