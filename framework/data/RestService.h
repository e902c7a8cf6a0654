#pragma once
// Base of the REST clients: GET and POST with JSON bodies below a base
// address. The answer is awaited on a thread of its own and the typed promise
// settles on the main thread, inside the dispatcher's pass. Authentication is
// a hook for concrete services.
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "data/JsonUtils.h"
#include "engine/async/Promise.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

namespace dino {

class RestService {
 public:
  static constexpr const char* GET = "GET";
  static constexpr const char* POST = "POST";

  virtual ~RestService() = default;

  bool EnableProxy = false;
  std::string ProxyHost = "0.0.0.0";
  int ProxyPort = 8888;
  std::string BaseUrl;  // empty: absent
  std::string Token;    // read only by a concrete service's AddExtraRequestInfo
  // A server that cannot be reached, or stops sending, fails the request
  // after these; 0 or less keeps the defaults.
  std::chrono::milliseconds ConnectTimeout = engine::HttpRequest{}.connectTimeout;
  std::chrono::milliseconds StallTimeout = engine::HttpRequest{}.stallTimeout;
  // The whole request, however slowly the answer trickles in.
  std::chrono::milliseconds TotalTimeout = engine::HttpRequest{}.totalTimeout;
  // Longer answers fail with a web failure instead of filling memory.
  std::size_t MaxAnswerBytes = engine::HttpRequest{}.maxResponseBytes;

  // Main thread, all of them.
  template <class T>
  engine::Promise<T> Get(const std::string& endpoint, bool authenticate) {
    return Api<T>(GET, endpoint, std::nullopt, authenticate);
  }
  template <class T, class C>
  engine::Promise<T> Post(const std::string& endpoint, const C& content, bool authenticate) {
    return Api<T>(POST, endpoint, content, authenticate);
  }
  // The answer's text unparsed, for a document that is checked (its
  // signature) before it is read as JSON.
  engine::Promise<std::string> GetText(const std::string& endpoint, bool authenticate);
  // `content` as JSON is the body; std::nullopt (or a null object) sends none.
  template <class T, class C = std::nullopt_t>
  engine::Promise<T> Api(const std::string& method, const std::string& endpoint, const C& content,
                         bool authenticate);

  static engine::HttpRequest::Proxy GetProxy(const std::string& Host, int Port);
  static bool IsAuthorizationException(const std::exception_ptr& error);
  static bool IsWebExceptionWithStatusCode(const std::exception_ptr& error, long statusCode);

 protected:
  // Sends one request to `Url`; settles with the raw answer text.
  engine::Promise<std::string> Call(const std::string& method, const std::string& Url,
                                    const std::optional<std::string>& body, bool authenticate);
  // Called with the prepared request when the call authenticates.
  virtual void AddExtraRequestInfo(engine::HttpRequest& request);

  template <class C>
  static std::string GetJson(const C& o) {
    return JsonUtils::IsNull(o) ? std::string() : JsonUtils::ToJson(o);
  }

  // The client the background threads use; shared so a request in flight
  // keeps it alive after the service is gone.
  std::shared_ptr<engine::HttpClient> client_ = std::make_shared<engine::HttpClient>();
};

template <class T, class C>
engine::Promise<T> RestService::Api(const std::string& method, const std::string& endpoint,
                                    const C& content, bool authenticate) {
  engine::Promise<T> result;
  try {
    const std::string address = BaseUrl + "/" + endpoint;
    std::optional<std::string> body;
    if constexpr (!std::is_same_v<C, std::nullopt_t>) {
      if (!JsonUtils::IsNull(content)) body = JsonUtils::ToJson(content);
    }
    Call(method, address, body, authenticate)
        .Then([result](const std::string& text) {
          if (text.empty()) {
            result.Reject(std::runtime_error("Error loading http request"));
            return;
          }
          try {
            result.Resolve(JsonUtils::FromJson<T>(text));
          } catch (...) {
            result.Reject(std::current_exception());
          }
        })
        .Catch([result](std::exception_ptr error) { result.Reject(error); });
  } catch (...) {
    result.Reject(std::current_exception());
  }
  return result;
}

}  // namespace dino
