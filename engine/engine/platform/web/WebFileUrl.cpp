#include "engine/net/FileUrl.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace engine {

// No libcurl in the browser: every byte but the unreserved ones and
// the separators is percent-encoded, as libcurl does.
std::string FileUrl::FromPath(const std::filesystem::path& path) {
  const std::string absolute = std::filesystem::absolute(path).string();
  std::string out = "file://";
  for (unsigned char c : absolute) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

}  // namespace engine
