// The host's HTTP in the browser, reachable from the page for the browser
// tests: a download (the browser's fetch) and a blocking request, each
// reporting what the game would see, as JSON text.
#include <emscripten.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/net/HttpClient.h"
#include "engine/net/Sha256.h"
#include "engine/net/Signature.h"
#include "engine/net/WebDownload.h"
#include "engine/net/WebException.h"

namespace {

std::shared_ptr<engine::WebDownload> g_download;
std::string g_text;

const char* Answer(const nlohmann::json& j) {
  g_text = j.dump();
  return g_text.c_str();
}

}  // namespace

extern "C" {

// Starts a download of `url`, replacing (and so cancelling) the previous one;
// time-outs in milliseconds, the request's defaults when negative.
EMSCRIPTEN_KEEPALIVE void dino_download_start(const char* url, int connectMs, int stallMs) {
  engine::HttpRequest request;
  request.url = url ? url : "";
  if (connectMs >= 0) request.connectTimeout = std::chrono::milliseconds(connectMs);
  if (stallMs >= 0) request.stallTimeout = std::chrono::milliseconds(stallMs);
  g_download = engine::WebDownload::Start(std::move(request));
}

// {"done":false} while it runs, then its status, error, size and SHA-256.
EMSCRIPTEN_KEEPALIVE const char* dino_download_poll() {
  if (!g_download || !g_download->IsDone()) return Answer({{"done", false}});
  const auto& bytes = g_download->Bytes();
  return Answer({{"done", true},
                 {"status", g_download->Status()},
                 {"error", g_download->Error()},
                 {"size", bytes.size()},
                 {"sha256", engine::Sha256::Hex(std::string(bytes.begin(), bytes.end()))}});
}

// Why the last download's bytes are not `key`'s signed ones (both base64),
// as the content check says it; empty when the signature checks.
EMSCRIPTEN_KEEPALIVE const char* dino_download_signature(const char* signature, const char* key) {
  if (!g_download || !g_download->IsDone()) return Answer({{"reason", "no download"}});
  const auto& bytes = g_download->Bytes();
  return Answer({{"reason", engine::Signature::Check(std::string(bytes.begin(), bytes.end()),
                                                     signature ? signature : "", key ? key : "")}});
}

// A blocking GET through the host's HttpClient.
EMSCRIPTEN_KEEPALIVE const char* dino_http_get(const char* url) {
  engine::HttpRequest request;
  request.url = url ? url : "";
  try {
    engine::HttpResponse response = engine::HttpClient().Send(request);
    return Answer({{"status", response.status},
                   {"size", response.body.size()},
                   {"type", response.Header("content-type")},
                   {"sha256", engine::Sha256::Hex(response.body)}});
  } catch (const engine::WebException& e) {
    return Answer({{"status", e.Status()}, {"error", e.what()}});
  } catch (const std::exception& e) {
    return Answer({{"status", 0}, {"error", e.what()}});
  }
}
}
