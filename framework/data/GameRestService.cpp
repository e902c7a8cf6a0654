/*
 * Fills the REST settings from the store once, at construction, and adds the bearer header to a
 * request when a token is set.
 */
#include "data/GameRestService.h"

#include <stdexcept>

#include "engine/settings/StoredSettings.h"

namespace dino {

GameRestService::GameRestService() {
  auto& settings = engine::StoredSettings::Instance();
  BaseUrl = settings.GetString(kBaseUrlKey);
  Token = settings.GetString(kTokenKey);
  // The value already held is passed as the fallback, so a time-out with no stored setting keeps
  // it.
  ConnectTimeout = std::chrono::milliseconds(
      settings.GetInt(kConnectTimeoutKey, static_cast<int>(ConnectTimeout.count())));
  StallTimeout = std::chrono::milliseconds(
      settings.GetInt(kStallTimeoutKey, static_cast<int>(StallTimeout.count())));
  TotalTimeout = std::chrono::milliseconds(
      settings.GetInt(kTotalTimeoutKey, static_cast<int>(TotalTimeout.count())));
}

// The token is checked before the header is added, so a throw leaves the request unchanged.
void GameRestService::AddExtraRequestInfo(engine::HttpRequest& request) {
  if (Token.empty()) return;
  // A line break would smuggle a header; refused without quoting the token.
  if (Token.find_first_of("\r\n") != std::string::npos)
    throw std::invalid_argument("GameRestService: the stored token holds a line break");
  request.headers.emplace_back("Authorization", "Bearer " + Token);
}

}  // namespace dino
