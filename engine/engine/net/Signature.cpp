/*
 * Checks detached signatures in stages, each with its own message: library start, key, signature,
 * then the bytes themselves. Key faults are reported before signature faults.
 */
#include "engine/net/Signature.h"

#include <sodium.h>

#include <optional>
#include <vector>

namespace engine {

namespace {

// The verify call takes bare pointers without lengths, so the sizes Decode enforces must be the
// ones libsodium reads.
static_assert(Signature::kKeyBytes == crypto_sign_PUBLICKEYBYTES);
static_assert(Signature::kSignatureBytes == crypto_sign_BYTES);

// The bytes of base64 text that decodes to exactly `length` of them.
std::optional<std::vector<unsigned char>> Decode(std::string_view text, std::size_t length) {
  // No longer text can be `length` bytes: nothing huge is decoded.
  if (text.size() > (length + 2) / 3 * 4) return std::nullopt;
  // One spare byte lets 44 characters that decode to 33 bytes be seen as too long for a key.
  std::vector<unsigned char> out(length + 1);
  std::size_t decoded = 0;
  const char* end = nullptr;
  // Decoding stops at the first foreign character, so end must be compared with the end of the
  // text to refuse anything trailing.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &decoded, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size() || decoded != length)
    return std::nullopt;
  out.resize(length);
  return out;
}

}  // namespace

std::string Signature::Check(std::string_view bytes, std::string_view signature,
                             std::string_view publicKey) {
  // sodium_init returns 1 when already started; only a negative value is a failure.
  if (sodium_init() < 0) return "no signature check (libsodium did not start)";
  if (publicKey.empty()) return "no publisher key";
  const auto key = Decode(publicKey, kKeyBytes);
  if (!key) return "the publisher key is not base64 of 32 bytes";
  if (signature.empty()) return "no signature";
  const auto sig = Decode(signature, kSignatureBytes);
  if (!sig) return "the signature is not base64 of 64 bytes";
  if (crypto_sign_verify_detached(sig->data(), reinterpret_cast<const unsigned char*>(bytes.data()),
                                  bytes.size(), key->data()) != 0)
    return "the signature does not check";
  return {};
}

bool Signature::IsKey(std::string_view publicKey) {
  return sodium_init() >= 0 && Decode(publicKey, kKeyBytes).has_value();
}

}  // namespace engine
