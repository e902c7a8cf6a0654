#include "data/RestService.h"

#include <thread>

#include "data/TaskController.h"
#include "engine/net/UrlScheme.h"
#include "engine/net/WebException.h"

namespace dino {

engine::HttpRequest::Proxy RestService::GetProxy(const std::string& Host, int Port) {
  return engine::HttpRequest::Proxy{Host, Port};
}

bool RestService::IsWebExceptionWithStatusCode(const std::exception_ptr& error, long statusCode) {
  if (!error) return false;
  try {
    std::rethrow_exception(error);
  } catch (const engine::WebException& e) {
    return e.HasResponse() && e.Status() == statusCode;
  } catch (...) {
    return false;
  }
}

bool RestService::IsAuthorizationException(const std::exception_ptr& error) {
  return IsWebExceptionWithStatusCode(error, 401);
}

void RestService::AddExtraRequestInfo(engine::HttpRequest&) {}

engine::Promise<std::string> RestService::GetText(const std::string& endpoint, bool authenticate) {
  try {
    return Call(GET, BaseUrl + "/" + endpoint, std::nullopt, authenticate);
  } catch (...) {
    engine::Promise<std::string> failed;
    failed.Reject(std::current_exception());
    return failed;
  }
}

engine::Promise<std::string> RestService::Call(const std::string& method, const std::string& Url,
                                               const std::optional<std::string>& body,
                                               bool authenticate) {
  engine::Promise<std::string> promise;
  const std::string scheme = engine::UrlScheme(Url);
  if ((scheme != "http" && scheme != "https") || scheme.size() + 3 >= Url.size())
    throw std::invalid_argument("RestService: '" + Url + "' is not an http or https address");

  engine::HttpRequest request;
  request.url = Url;
  request.headers.emplace_back("Accept", "application/json");
  request.method = method;
  if (ConnectTimeout.count() > 0) request.connectTimeout = ConnectTimeout;
  if (StallTimeout.count() > 0) request.stallTimeout = StallTimeout;
  if (TotalTimeout.count() > 0) request.totalTimeout = TotalTimeout;
  if (MaxAnswerBytes > 0) request.maxResponseBytes = MaxAnswerBytes;
  if (EnableProxy) request.proxy = GetProxy(ProxyHost, ProxyPort);
  if (authenticate) AddExtraRequestInfo(request);
  if (body) {
    // The host sets the length from the body it sends.
    request.headers.emplace_back("Content-Type", "application/json;charset=UTF-8");
    request.body = *body;
  }

  TaskController* dispatcher = TaskController::Instance();
  if (!dispatcher) throw std::runtime_error("RestService: no task dispatcher (the run is ending)");
  // The background work holds only what it owns: the inbox drops results
  // once the dispatcher is gone, and never touches this service (the client
  // it holds outlives the pending request).
  std::shared_ptr<TaskController::Inbox> inbox = dispatcher->MainThreadInbox();
  // Sent here, so the server works while the worker wakes; the worker only
  // waits for the answer. The pending request is shared only because the
  // action must be copyable.
  std::shared_ptr<engine::HttpClient::Pending> pending = client_->Begin(request);
  dispatcher->RunOnBackground([client = client_, pending, inbox, promise] {
    try {
      std::string text = pending->Finish().body;
      // Moved on, not copied: the answer may be large.
      inbox->Post(
          [promise, text = std::move(text)]() mutable { promise.Resolve(std::move(text)); });
    } catch (...) {
      // Web failures and any other failure alike reach the caller.
      inbox->Post([promise, error = std::current_exception()] { promise.Reject(error); });
    }
  });
  return promise;
}

}  // namespace dino
