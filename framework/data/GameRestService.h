#pragma once
// The game's REST service: base address and credential from the stored
// settings (REST_BASE_URL, REST_TOKEN), never from the code, and optionally
// the time-outs in milliseconds (REST_CONNECT_TIMEOUT_MS, REST_STALL_TIMEOUT_MS,
// REST_TOTAL_TIMEOUT_MS).
// Authenticated calls send the credential as "Authorization: Bearer <token>".
#include "data/RestService.h"

namespace dino {

class GameRestService : public RestService {
 public:
  static constexpr const char* kBaseUrlKey = "REST_BASE_URL";
  static constexpr const char* kTokenKey = "REST_TOKEN";
  static constexpr const char* kConnectTimeoutKey = "REST_CONNECT_TIMEOUT_MS";
  static constexpr const char* kStallTimeoutKey = "REST_STALL_TIMEOUT_MS";
  static constexpr const char* kTotalTimeoutKey = "REST_TOTAL_TIMEOUT_MS";

  // Reads the settings now.
  GameRestService();

 protected:
  // Nothing is added without a token; the token itself is never logged.
  void AddExtraRequestInfo(engine::HttpRequest& request) override;
};

}  // namespace dino
