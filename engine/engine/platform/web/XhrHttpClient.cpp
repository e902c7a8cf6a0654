// The browser's HttpClient: a blocking request can only be a synchronous
// XMLHttpRequest here (the browser's fetch never blocks), so requests the data
// services make "in the background" run on the main thread.
#include <emscripten.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/UrlScheme.h"
#include "engine/net/WebException.h"

namespace engine {
namespace {

// Header names and values are passed one a line; bytes of the answer come
// back one per char through the x-user-defined charset.
EM_JS(int, dino_xhr_send,
      (const char* method, const char* url, const char* headers, int headersLen, const char* body,
       int bodyLen, int* status, char** out, int* outLen, char** outHeaders),
      {
        try {
          var xhr = new XMLHttpRequest();
          xhr.open(UTF8ToString(method), UTF8ToString(url), false);
          xhr.overrideMimeType("text/plain; charset=x-user-defined");
          // The text "A\n1\n" splits into "A", "1" and an empty last part; the loop takes pairs
          // and stops before that odd one.
          var parts = headersLen ? UTF8ToString(headers, headersLen).split("\n") : [];
          for (var i = 0; i + 1 < parts.length; i += 2)
            xhr.setRequestHeader(parts[i], parts[i + 1]);
          xhr.send(bodyLen ? HEAPU8.slice(body, body + bodyLen) : null);
          var text = xhr.responseText || "";
          // The extra byte keeps the size above zero for an empty answer. No terminator is
          // written, so the length has to travel in outLen.
          var p = _malloc(text.length + 1);
          // That charset maps bytes 0x80 to 0xFF to U+F780 to U+F7FF, so the mask recovers the
          // byte: 0xF7E9 becomes 0xE9.
          for (var j = 0; j < text.length; ++j) HEAPU8[p + j] = text.charCodeAt(j) & 0xff;
          var names = xhr.getAllResponseHeaders() || "";
          var size = lengthBytesUTF8(names) + 1;
          var h = _malloc(size);
          stringToUTF8(names, h, size);
          // HEAP32 is indexed in 4-byte units, hence the shift of each byte address.
          HEAP32[status >> 2] = xhr.status;
          HEAP32[out >> 2] = p;
          HEAP32[outLen >> 2] = text.length;
          HEAP32[outHeaders >> 2] = h;
          return 1;
        } catch (e) {
          // A synchronous send throws on a network failure, so that ends here as 0 too.
          return 0;
        }
      });

// Headers cross to the script joined by newlines, so a line break inside one would shift every
// later name and value; a NUL would cut the text short there.
void CheckLine(const std::string& text, const char* what) {
  if (text.find_first_of("\r\n") != std::string::npos || text.find('\0') != std::string::npos)
    throw std::invalid_argument(std::string("HTTP ") + what + " holds a line break");
}

// Splits at the first colon, so "Host: a:80" gives "Host" and "a:80". Lines without a colon are
// dropped; repeated names stay separate, in order.
std::vector<std::pair<std::string, std::string>> ParseHeaders(const std::string& all) {
  std::vector<std::pair<std::string, std::string>> headers;
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find("\r\n", start);
    if (end == std::string::npos) end = all.size();
    const std::string line = all.substr(start, end - start);
    if (const size_t colon = line.find(':'); colon != std::string::npos) {
      // An empty value gives npos, which substr would answer with out_of_range.
      const size_t value = line.find_first_not_of(' ', colon + 1);
      headers.emplace_back(line.substr(0, colon),
                           value == std::string::npos ? std::string() : line.substr(value));
    }
    // Without a closing CRLF, end is the text's size, so this steps past it and the loop ends.
    start = end + 2;
  }
  return headers;
}

}  // namespace

// Throws invalid_argument for malformed input before anything is sent, and WebException for a
// failed, overlong or 400-and-up answer, so a returned response has a status below 400.
HttpResponse HttpClient::Send(const HttpRequest& request) {
  CheckLine(request.method, "method");
  if (request.method.empty() || request.method.find(' ') != std::string::npos)
    throw std::invalid_argument("malformed HTTP method '" + request.method + "'");
  std::string headers;
  for (const auto& [name, value] : request.headers) {
    CheckLine(name, "header name");
    CheckLine(value, "header value");
    headers += name + '\n' + value + '\n';
  }
  const std::string what = request.method + " " + DescribeUrl(request.url);
  int status = 0, length = 0;
  char* body = nullptr;
  char* names = nullptr;
  if (!dino_xhr_send(request.method.c_str(), request.url.c_str(), headers.data(),
                     static_cast<int>(headers.size()), request.body.data(),
                     static_cast<int>(request.body.size()), &status, &body, &length, &names))
    throw WebException(0, {}, what + ": the browser could not send it");
  HttpResponse response;
  response.status = status;
  response.body.assign(body, static_cast<size_t>(length));
  response.headers = ParseHeaders(names);
  // Both buffers come from the script's _malloc and are owned here; they are freed before the
  // checks below can throw.
  std::free(body);
  std::free(names);
  if (status == 0) throw WebException(0, {}, what + ": no answer");
  if (response.body.size() > request.maxResponseBytes)
    throw WebException(0, {}, what + ": answer longer than the limit");
  if (status >= 400) {
    throw WebException(status, std::move(response.body),
                       what + ": HTTP status " + std::to_string(status));
  }
  return response;
}

// A synchronous request cannot be split: it is all sent when finished.
std::unique_ptr<HttpClient::Pending> HttpClient::Begin(const HttpRequest& request) {
  return BeginLater(request);
}

}  // namespace engine
