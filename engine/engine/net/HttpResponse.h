#pragma once
// The answer to an HttpRequest.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpResponse {
  long status = 0;
  // Headers of the final answer (after redirects), in the order received.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The first header of that name (case-insensitive); empty when missing.
  std::string Header(std::string_view name) const;
};

}  // namespace engine
