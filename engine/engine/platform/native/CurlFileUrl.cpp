#include "engine/net/FileUrl.h"

#ifndef __EMSCRIPTEN__
#include <curl/curl.h>
#endif

#include <cctype>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace engine {

#ifdef __EMSCRIPTEN__
// The browser build has no libcurl: every byte but the unreserved ones and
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
#else

std::string FileUrl::FromPath(const std::filesystem::path& path) {
  const std::string absolute = std::filesystem::absolute(path).string();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url) throw std::bad_alloc();
  char* out = nullptr;
  if (curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_PATH, absolute.c_str(), CURLU_URLENCODE) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_URL, &out, 0) != CURLUE_OK || !out)
    throw std::invalid_argument("no file:// address for '" + absolute + "'");
  std::string result(out);
  curl_free(out);
  return result;
}
#endif

}  // namespace engine
