#include "engine/net/HttpClient.h"

#include <string>
#include <utility>

#include "engine/net/WebException.h"
#include "engine/platform/native/CurlTransfer.h"

namespace engine {

HttpResponse HttpClient::Send(const HttpRequest& request) {
  CurlTransfer transfer(request, /*allowFile=*/false);
  HttpResponse response;
  const bool ok =
      transfer.Run([&](const char* data, std::size_t size) { response.body.append(data, size); });
  // Only a failure needs the address parsed for its message.
  auto what = [&] { return request.method + " " + CurlTransfer::Describe(request.url); };
  if (!ok) throw WebException(0, {}, what() + ": " + transfer.Error());
  response.status = transfer.Status();
  response.headers = transfer.TakeHeaders();
  if (response.status >= 400) {
    throw WebException(response.status, std::move(response.body),
                       what() + ": HTTP status " + std::to_string(response.status));
  }
  return response;
}

}  // namespace engine
