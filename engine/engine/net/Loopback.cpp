/*
 * Cuts the host out of an address as text, then compares it with the loopback names and ranges; no
 * name is resolved.
 */
#include "engine/net/Loopback.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cctype>

namespace engine {

std::string UrlHost(const std::string& url) {
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string::npos) return {};
  const auto start = schemeEnd + 3;
  // Without a path, query or fragment the authority runs to the end of the text.
  const auto end = std::min(url.find_first_of("/?#\\", start), url.size());
  std::string authority = url.substr(start, end - start);
  // The last "@" counts, so "a@b@host" gives "host".
  if (const auto at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host;
  // Brackets come first, since an IPv6 host has colons of its own.
  if (!authority.empty() && authority[0] == '[') {
    const auto close = authority.find(']');
    if (close == std::string::npos) return {};
    host = authority.substr(1, close - 1);
  } else {
    host = authority.substr(0, authority.find(':'));
  }
  std::transform(host.begin(), host.end(), host.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return host;
}

bool IsLoopbackUrl(const std::string& url) {
  const std::string host = UrlHost(url);
  if (host == "localhost" || host == "::1") return true;
  in_addr v4{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
  in6_addr v6{};
  return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

}  // namespace engine
