#pragma once
// Blocking HTTP(S) requests through libcurl, meant for a background thread.
// Thread-safe: every Send uses its own connection. Header values are never
// logged or put into messages (they may carry credentials).
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Sends the request and waits for the whole answer. Throws WebException for
  // an answer with status >= 400 (status and body kept) and for transport
  // failures (status 0, libcurl's reason), std::invalid_argument for a
  // malformed method or header.
  virtual HttpResponse Send(const HttpRequest& request);
};

}  // namespace engine
