#include "engine/net/FileUrl.h"

#include <curl/curl.h>

#include <memory>
#include <stdexcept>

namespace engine {

std::string FileUrl::FromPath(const std::filesystem::path& path) {
  // Relative paths resolve against the current directory here, because the URL carries no base.
  const std::string absolute = std::filesystem::absolute(path).string();
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), &curl_url_cleanup);
  if (!url) throw std::bad_alloc();
  char* out = nullptr;
  if (curl_url_set(url.get(), CURLUPART_SCHEME, "file", 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_PATH, absolute.c_str(), CURLU_URLENCODE) != CURLUE_OK ||
      curl_url_get(url.get(), CURLUPART_URL, &out, 0) != CURLUE_OK || !out)
    throw std::invalid_argument("no file:// address for '" + absolute + "'");
  // libcurl allocated this text, so it is copied before curl_free.
  std::string result(out);
  curl_free(out);
  return result;
}

}  // namespace engine
