/*
 * Sends requests over libcurl and turns the outcome into a response or a WebException. The
 * transfer starts while the pending object is built, and Finish waits for the rest; Send does both
 * at once. A transport failure is thrown with status 0, a status of 400 or more with the answer's
 * body.
 */
#include "engine/net/HttpClient.h"

#include <string>
#include <typeinfo>
#include <utility>

#include "engine/net/WebException.h"
#include "engine/platform/native/CurlTransfer.h"

namespace engine {
namespace {

class CurlPending : public HttpClient::Pending {
 public:
  explicit CurlPending(const HttpRequest& request)
      : transfer_(request, /*allowFile=*/false), method_(request.method), url_(request.url) {
    transfer_.Start(sink_);
  }

  HttpResponse Finish() override {
    const bool ok = transfer_.Finish();
    // Only a failure needs the address parsed for its message.
    auto what = [&] { return method_ + " " + CurlTransfer::Describe(url_); };
    if (!ok) throw WebException(0, {}, what() + ": " + transfer_.Error());
    response_.status = transfer_.Status();
    response_.headers = transfer_.TakeHeaders();
    if (response_.status >= 400) {
      throw WebException(response_.status, std::move(response_.body),
                         what() + ": HTTP status " + std::to_string(response_.status));
    }
    return std::move(response_);
  }

 private:
  HttpResponse response_;
  CurlTransfer::Sink sink_ = [this](const char* data, std::size_t size) {
    response_.body.append(data, size);
  };
  // Declared after the response and the sink because it writes through both: they exist before it
  // starts and outlive it if the object is dropped unfinished.
  CurlTransfer transfer_;
  std::string method_;
  std::string url_;
};

}  // namespace

HttpResponse HttpClient::Send(const HttpRequest& request) { return CurlPending(request).Finish(); }

std::unique_ptr<HttpClient::Pending> HttpClient::Begin(const HttpRequest& request) {
  // A subclass that sends its own way is not bypassed.
  if (typeid(*this) != typeid(HttpClient)) return BeginLater(request);
  return std::make_unique<CurlPending>(request);
}

}  // namespace engine
