#pragma once
// Small address helpers shared by the transfers of every platform.
#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

// The scheme of an address, lower-cased ("HTTPS://h/" gives "https"); empty
// when there is no "://".
inline std::string UrlScheme(const std::string& url) {
  const auto end = url.find("://");
  if (end == std::string::npos) return {};
  std::string scheme = url.substr(0, end);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

// The address fit for messages and logs: no credentials, query or fragment.
inline std::string DescribeUrl(const std::string& url) {
  std::string out = url.substr(0, url.find_first_of("?#"));
  const auto schemeEnd = out.find("://");
  const auto hostStart = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
  const auto hostEnd = std::min(out.find('/', hostStart), out.size());
  const auto at = out.rfind('@', hostEnd);
  if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
  return out;
}

}  // namespace engine
