/*
 * Gives clients without an early send a Pending that does the whole request, through the virtual
 * Send, inside Finish.
 */
#include "engine/net/HttpClient.h"

#include <utility>

namespace engine {
namespace {

class SendOnFinish : public HttpClient::Pending {
 public:
  SendOnFinish(HttpClient& client, HttpRequest request)
      : client_(client), request_(std::move(request)) {}
  HttpResponse Finish() override { return client_.Send(request_); }

 private:
  HttpClient& client_;
  // A copy, so the caller's request may go before Finish runs.
  HttpRequest request_;
};

}  // namespace

std::unique_ptr<HttpClient::Pending> HttpClient::BeginLater(const HttpRequest& request) {
  return std::make_unique<SendOnFinish>(*this, request);
}

}  // namespace engine
