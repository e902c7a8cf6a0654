// The browser's download: emscripten's fetch, answered on the main thread
// between frames, so no worker is needed.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "engine/net/UrlScheme.h"
#include "engine/net/WebDownload.h"
#include "engine/settings/AtomicFile.h"

namespace engine {

// Outlives the download when it is destroyed in flight: the browser still
// calls back once, and the callback then only closes the fetch.
struct WebDownload::Transfer {
  WebDownload* owner = nullptr;
  emscripten_fetch_t* handle = nullptr;
  std::vector<std::string> headerText;
  std::vector<const char*> headers;
  // When bytes last moved (ms, the page's clock) and whether any have.
  double lastMove = 0.0;
  bool moved = false;

  // The browser gives no stall time-out of its own: a watch ends a download
  // that has not moved for the request's stall time (plus its connect time
  // before the first byte). The browser's request itself runs on and is
  // only closed when it ends.
  static void Watch(void* arg) {
    std::unique_ptr<std::weak_ptr<Transfer>> held(static_cast<std::weak_ptr<Transfer>*>(arg));
    const std::shared_ptr<Transfer> self = held->lock();
    if (!self || !self->owner || self->owner->IsDone()) return;
    const HttpRequest& request = self->owner->request_;
    const double limit = static_cast<double>(request.stallTimeout.count()) +
                         (self->moved ? 0.0 : static_cast<double>(request.connectTimeout.count()));
    const double quiet = emscripten_get_now() - self->lastMove;
    if (quiet >= limit) {
      WebDownload* d = self->owner;
      self->owner = nullptr;
      d->Finish(DescribeUrl(request.url) + ": no data for " +
                    std::to_string(static_cast<long>(quiet / 1000.0)) + " s",
                0);
      return;
    }
    // A first byte shortens the limit: look again within a stall time.
    const double next = std::min(limit - quiet, static_cast<double>(request.stallTimeout.count()));
    emscripten_async_call(&Watch, held.release(), static_cast<int>(next) + 1);
  }

  static Transfer* From(emscripten_fetch_t* f) {
    return static_cast<std::shared_ptr<Transfer>*>(f->userData)->get();
  }
  static void Release(emscripten_fetch_t* f) {
    auto* held = static_cast<std::shared_ptr<Transfer>*>(f->userData);
    (*held)->handle = nullptr;
    delete held;
    emscripten_fetch_close(f);
  }

  static void OnProgress(emscripten_fetch_t* f) {
    Transfer* self = From(f);
    self->lastMove = emscripten_get_now();
    self->moved = true;
    if (!self->owner || f->totalBytes == 0) return;
    const double part =
        static_cast<double>(f->dataOffset + f->numBytes) / static_cast<double>(f->totalBytes);
    self->owner->progress_.store(static_cast<float>(part < 1.0 ? part : 1.0),
                                 std::memory_order_relaxed);
  }

  static void OnEnd(emscripten_fetch_t* f) {
    if (WebDownload* d = From(f)->owner) {
      const std::string what = DescribeUrl(d->request_.url);
      const long status = f->status;
      if (f->numBytes > d->request_.maxResponseBytes) {
        d->Finish(what + ": answer longer than " + std::to_string(d->request_.maxResponseBytes) +
                      " bytes",
                  0);
      } else {
        const auto* data = reinterpret_cast<const uint8_t*>(f->data);
        if (data) d->bytes_.assign(data, data + f->numBytes);
        if (status == 0) {
          d->Finish(what + ": the browser could not fetch it", 0);
        } else if (status >= 400) {
          d->Finish(what + ": " + StatusText(status), status);
        } else if (!d->saveTo_.empty()) {
          try {
            AtomicFile::Write(d->saveTo_, std::string_view(reinterpret_cast<const char*>(data),
                                                           data ? f->numBytes : 0));
            d->bytes_.clear();
            d->Finish("", status);
          } catch (const std::exception& e) {
            d->Finish(what + ": " + e.what(), status);
          }
        } else {
          d->Finish("", status);
        }
      }
    }
    Release(f);
  }
};

std::shared_ptr<WebDownload> WebDownload::Start(HttpRequest request, std::filesystem::path saveTo) {
  request.method = "GET";
  request.body.clear();
  std::shared_ptr<WebDownload> download(new WebDownload(std::move(request)));
  download->saveTo_ = std::move(saveTo);
  if (download->IsDone()) return download;
  auto fetch = download->transfer_;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.onsuccess = &Transfer::OnEnd;
  attr.onerror = &Transfer::OnEnd;
  attr.onprogress = &Transfer::OnProgress;
  attr.requestHeaders = fetch->headers.data();
  attr.userData = new std::shared_ptr<Transfer>(fetch);
  fetch->lastMove = emscripten_get_now();
  fetch->handle = emscripten_fetch(&attr, download->request_.url.c_str());
  if (download->request_.stallTimeout.count() > 0)
    Transfer::Watch(new std::weak_ptr<Transfer>(fetch));
  return download;
}

WebDownload::WebDownload(HttpRequest request) : request_(std::move(request)) {
  const std::string scheme = UrlScheme(request_.url);
  if (scheme != "http" && scheme != "https" && !request_.url.starts_with("/")) {
    Finish(DescribeUrl(request_.url) + ": the browser fetches only http(s) addresses", 0);
    return;
  }
  transfer_ = std::make_shared<Transfer>();
  transfer_->owner = this;
  for (const auto& [name, value] : request_.headers) {
    transfer_->headerText.push_back(name);
    transfer_->headerText.push_back(value);
  }
  for (const std::string& text : transfer_->headerText) transfer_->headers.push_back(text.c_str());
  transfer_->headers.push_back(nullptr);
}

WebDownload::~WebDownload() {
  if (transfer_) transfer_->owner = nullptr;
}

void WebDownload::Cancel() {
  if (!transfer_ || IsDone()) return;
  transfer_->owner = nullptr;
  Finish("cancelled", 0);
}

}  // namespace engine
