#pragma once
// The scheme of an address, lower-cased ("HTTPS://h/" gives "https"); empty
// when there is no "://".
#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

inline std::string UrlScheme(const std::string& url) {
  const auto end = url.find("://");
  if (end == std::string::npos) return {};
  std::string scheme = url.substr(0, end);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace engine
