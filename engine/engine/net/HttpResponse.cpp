/*
 * Looks up response headers by a linear, case-blind scan.
 */
#include "engine/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string HttpResponse::Header(std::string_view name) const {
  auto same = [&](const std::string& other) {
    // Equal sizes keep std::equal from reading past the end of name.
    return other.size() == name.size() &&
           std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
             // tolower is undefined for negative char values, hence the casts.
             return std::tolower(static_cast<unsigned char>(a)) ==
                    std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const auto& [key, value] : headers) {
    if (same(key)) return value;
  }
  return {};
}

}  // namespace engine
