// A signature and a key of any text against any bytes: the input is split at
// its first two newlines into signature, key and signed bytes. Nothing may
// crash, and nothing not signed by the key may pass: with the fuzz run's own
// key, no input but its real signature of the bytes is accepted.
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/net/Signature.h"
#include "game/ContentTrust.h"
#include "support/TestPublisher.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const test_support::TestPublisher publisher;
  const std::string text = fuzz::Text(data, size);
  const auto first = text.find('\n');
  const auto second = first == std::string::npos ? first : text.find('\n', first + 1);
  if (second == std::string::npos) return 0;
  const std::string signature = text.substr(0, first);
  const std::string key = text.substr(first + 1, second - first - 1);
  const std::string bytes = text.substr(second + 1);
  (void)engine::Signature::Check(bytes, signature, key);
  (void)engine::Signature::IsKey(key);
  const bool passed = engine::Signature::Check(bytes, signature, publisher.PublicKey()).empty();
  if (passed && signature != publisher.Sign(bytes)) std::abort();
  try {
    dino::ContentTrust::ReadCatalogue(bytes, signature, publisher.PublicKey());
    if (!passed) std::abort();
  } catch (const std::exception& e) {
    fuzz::Refused(e);
  }
  return 0;
}
