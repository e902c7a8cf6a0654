/*
 * Picks the publisher's key, judges server addresses and opens a catalogue. ReadCatalogue parses
 * the bytes only once CheckCatalogue has accepted their signature.
 */
#include "game/ContentTrust.h"

#include <stdexcept>

#include "engine/net/Loopback.h"
#include "engine/net/Signature.h"
#include "engine/net/UrlScheme.h"
#include "engine/settings/StoredSettings.h"

namespace dino {

std::string ContentTrust::PublisherKey() {
  const std::string stored = engine::StoredSettings::Instance().GetString(kPublicKeyKey);
  return stored.empty() ? kBuiltInKey : stored;
}

std::string ContentTrust::ServerFault(const std::string& url) {
  const std::string scheme = engine::UrlScheme(url);
  if (scheme == "https") return {};
  // Plain http passes only for a loopback address; any other http address gets its own message
  // below.
  if (scheme == "http" && engine::IsLoopbackUrl(url)) return {};
  if (scheme == "http")
    return "plain http is only for this machine (127.0.0.1, ::1, localhost); use https";
  return "a content server's address starts with https://";
}

void ContentTrust::CheckCatalogue(const std::string& bytes, const std::string& signatureFile,
                                  const std::string& key) {
  const auto first = signatureFile.find_first_not_of(" \t\r\n");
  const auto last = signatureFile.find_last_not_of(" \t\r\n");
  // Trims the ends only: for " abc\n" first is 1 and last is 3, so three characters are kept. A
  // file of nothing but white space gives an empty signature, as substr from npos would throw.
  const std::string signature =
      first == std::string::npos ? std::string() : signatureFile.substr(first, last + 1 - first);
  const std::string fault = engine::Signature::Check(bytes, signature, key);
  if (!fault.empty()) throw std::runtime_error("catalogue: " + fault);
}

ContentCatalogue ContentTrust::ReadCatalogue(const std::string& bytes,
                                             const std::string& signatureFile,
                                             const std::string& key) {
  // Must stay ahead of the parsing: its throw keeps unverified bytes from the JSON reader.
  CheckCatalogue(bytes, signatureFile, key);
  return JsonUtils::FromJson<ContentCatalogue>(bytes);
}

}  // namespace dino
