#pragma once
// Who the game believes about downloaded drawings. A content server is
// reached over https only (plain http only on this machine, for tests and
// tools/content); everything it sends is signed by its publisher with
// Ed25519, and the game holds the publisher's public key: the stored setting
// CONTENT_PUBLIC_KEY (base64 of 32 bytes, set with --content-key), else the
// key of our content built in. The catalogue's signature is the file at its
// address plus ".sig" (the base64 signature of its exact bytes, white space
// around it ignored); each pack's is its catalogue entry's "signature",
// kept in the list of installed packs so the pack is checked again at each
// start. Nothing unsigned is read as JSON.
#include <cstddef>
#include <string>

#include "game/ContentPack.h"

namespace dino {

class ContentTrust {
 public:
  static constexpr const char* kPublicKeyKey = "CONTENT_PUBLIC_KEY";
  // The public key of our content. Its secret key is kept by the
  // publisher, never in the repository.
  static constexpr const char* kBuiltInKey = "riDI3JRlTB0Xqby3w7Yc0UUyEhXB409PDgnn1896N5w=";
  static constexpr const char* kSignatureSuffix = ".sig";
  // A longer signature file is refused unread.
  static constexpr std::size_t kMaxSignatureFileBytes = 1024;

  // The stored key, or the built-in one when none (or an empty one) is stored.
  static std::string PublisherKey();
  // Empty when content may come from `url`; otherwise why not, for a message.
  static std::string ServerFault(const std::string& url);
  // Throws std::runtime_error "catalogue: <reason>" unless `signatureFile`
  // (the text of catalogue.json.sig) is `key`'s signature of `bytes`.
  static void CheckCatalogue(const std::string& bytes, const std::string& signatureFile,
                             const std::string& key);
  // CheckCatalogue, then the catalogue read from `bytes` (throws JsonError);
  // any thread.
  static ContentCatalogue ReadCatalogue(const std::string& bytes, const std::string& signatureFile,
                                        const std::string& key);
};

}  // namespace dino
