#pragma once
// Blocking HTTP(S) requests through libcurl, meant for a background thread.
// Thread-safe: every Send uses its own connection. Header values are never
// logged or put into messages (they may carry credentials).
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class HttpClient {
 public:
  // A request begun on one thread whose answer is waited for on another.
  class Pending {
   public:
    virtual ~Pending() = default;
    // Waits for the whole answer; throws as Send does. Call once.
    virtual HttpResponse Finish() = 0;
  };

  virtual ~HttpClient() = default;

  // Sends the request and waits for the whole answer. Throws WebException for
  // an answer with status >= 400 (status and body kept) and for transport
  // failures (status 0, libcurl's reason), std::invalid_argument for a
  // malformed method or header.
  virtual HttpResponse Send(const HttpRequest& request);

  // Sends what can go without waiting, so the server is already at work when
  // the thread that Finishes wakes. Throws std::invalid_argument at once for
  // a malformed method or header. A client that overrides only Send has it
  // called by Finish. The client must outlive the Pending.
  virtual std::unique_ptr<Pending> Begin(const HttpRequest& request);

 protected:
  // A Pending that calls Send when finished.
  std::unique_ptr<Pending> BeginLater(const HttpRequest& request);
};

}  // namespace engine
